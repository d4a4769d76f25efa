#pragma once

#include "core/models/media_list_model.h"

#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>
#include <QtQml/qqml.h>

#include <memory>

class LibraryBloc;
class WatchlistBloc;

// Real application-wide library and watchlist holders over temporary boxes, provided as the root view provides
// them, for the library sheets' tests. The holders and boxes go when the fixture goes.
class LibrarySheetsFixture : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString artifactsDir READ artifactsDir CONSTANT)

public:
    explicit LibrarySheetsFixture(QObject *parent = nullptr);
    ~LibrarySheetsFixture() override;

    static QString artifactsDir();

    // Opens fresh boxes and provides a new LibraryBloc (sent LibraryLoadRequested) and WatchlistBloc.
    Q_INVOKABLE void start();
    // A film record with this id and title.
    Q_INVOKABLE static MediaListModel title(qint64 id, const QString &name);
    // Writes straight to the folder store: a title into a folder, a new folder (id = now).
    Q_INVOKABLE void addToFolder(const QString &folderId, const MediaListModel &media);
    Q_INVOKABLE void createFolder(const QString &title, const QString &iconName);
    // A folder record without a title: the folder store then answers no folders at all.
    Q_INVOKABLE void addUnreadableFolder();
    // What the folder store holds now: "title|iconName|id,id" per folder.
    Q_INVOKABLE QStringList storedFolders() const;
    // Sends LibraryLoadRequested to the provided holder.
    Q_INVOKABLE void reload();
    // The number of states the provided LibraryBloc emitted so far.
    Q_INVOKABLE int libraryStates() const { return m_libraryStates; }

private:
    void stop();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::shared_ptr<LibraryBloc> m_library;
    std::shared_ptr<WatchlistBloc> m_watchlist;
    int m_libraryStates = 0;
    std::shared_ptr<void> m_subscription;
};
