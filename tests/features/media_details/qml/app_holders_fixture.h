#pragma once

#include "core/bloc/state_holder.h"
#include "engine/channels.h"

#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>
#include <QtQml/qqml.h>

#include <memory>

class LibraryBloc;
class WatchlistBloc;

// What the root view provides to every title page, for the page's own tests: real application-wide library and
// watchlist holders over temporary boxes, and the host's share sheet as a recorder. start() provides them; they go
// when the fixture goes.
class DetailsAppHolders : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The ids of the provided watchlist holder's latest loaded list.
    Q_PROPERTY(QVariantList watchlistIds READ watchlistIds NOTIFY changed)
    // How many loads the provided library holder has begun.
    Q_PROPERTY(int libraryLoads READ libraryLoads NOTIFY changed)
    // The folder titles of the library holder's latest loaded state.
    Q_PROPERTY(QStringList folders READ folders NOTIFY changed)
    // The texts the share sheet was asked to show.
    Q_PROPERTY(QStringList shared READ shared NOTIFY changed)

public:
    explicit DetailsAppHolders(QObject *parent = nullptr);
    ~DetailsAppHolders() override;

    QVariantList watchlistIds() const { return m_watchlistIds; }
    int libraryLoads() const { return m_libraryLoads; }
    QStringList folders() const { return m_folders; }
    QStringList shared() const { return m_shared; }

    Q_INVOKABLE void start();
    // Whether the watchlist store holds that title.
    Q_INVOKABLE bool storedInWatchlist(qint64 id) const;
    // A folder written straight to the folder store, behind the library holder's back.
    Q_INVOKABLE void createFolderInStore(const QString &title);

signals:
    void changed();

private:
    void stop();

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_oldBoxHome;
    std::shared_ptr<LibraryBloc> m_library;
    std::shared_ptr<WatchlistBloc> m_watchlist;
    std::shared_ptr<void> m_subscriptions;
    engine::Messenger m_messenger;
    QVariantList m_watchlistIds;
    int m_libraryLoads = 0;
    QStringList m_folders;
    QStringList m_shared;
};
