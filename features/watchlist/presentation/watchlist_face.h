#pragma once

#include "core/bloc/face_status.h"
#include "core/bloc/holder_face.h"
#include "core/bloc/keyed_list_model.h"
#include "features/watchlist/presentation/watchlist_bloc.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqml.h>

#include <memory>
#include <optional>

// How QML sees the application-wide WatchlistBloc: the saved titles as rows keyed by id, changed in place.
// Made in QML (WatchlistFace {}), it reads the holder the root view provides and never closes it; without one it
// stays "initial" and its methods do nothing.
class WatchlistFace : public StateFace {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LoadStatus::Status status READ status NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    // Rows of the shared media row shape (media_row), most popular first; the records come from media().
    Q_PROPERTY(KeyedListModel *items READ items CONSTANT)

public:
    explicit WatchlistFace(QObject *parent = nullptr);
    // closesBloc: whether the face owns the holder and closes it when destroyed.
    explicit WatchlistFace(std::shared_ptr<WatchlistBloc> bloc, bool closesBloc = true, QObject *parent = nullptr);

    LoadStatus::Status status() const;
    QString errorMessage() const;
    KeyedListModel *items() { return &m_items; }

    Q_INVOKABLE void load();
    // Sends WatchlistToggleItem: saves the title, or removes it when its id is saved.
    Q_INVOKABLE void toggle(const MediaListModel &media);
    // The saved title as a mediaListModel value; undefined when it is not in the loaded watchlist.
    Q_INVOKABLE QVariant media(qint64 mediaId) const;

    WatchlistBloc &bloc() const { return m_bloc->holder(); }

private:
    void refreshRows(const WatchlistState &state);

    KeyedListModel m_items;
    std::optional<HolderBinding<WatchlistBloc>> m_bloc;
};
