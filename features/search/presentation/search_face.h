#pragma once

#include "core/bloc/face_status.h"
#include "core/bloc/holder_face.h"
#include "core/bloc/keyed_list_model.h"
#include "features/search/presentation/search_bloc.h"

#include <QAbstractItemModel>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqml.h>

#include <memory>
#include <optional>

// How QML sees the application-wide SearchBloc: the state's kind, query and history, the results as rows that
// refresh in place, and the events of the search pages. Made in QML (`SearchFace {}`) it reads the holder from
// the root view's providers and leaves it open; with nothing provided it stays idle and sends nothing.
class SearchFace : public StateFace {
    Q_OBJECT
    QML_ELEMENT
    // Initial while idle; Loaded once a search has settled, whether it found anything or not.
    Q_PROPERTY(LoadStatus::Status status READ status NOTIFY stateChanged)
    // Whether the settled search found nothing (the pages then show their no-results view).
    Q_PROPERTY(bool nothingFound READ nothingFound NOTIFY stateChanged)
    // The searched text of a success or empty state, else "".
    Q_PROPERTY(QString query READ query NOTIFY stateChanged)
    // The recent searches, newest first.
    Q_PROPERTY(QStringList history READ history NOTIFY stateChanged)
    // Rows of {key, id, mediaType, title, overview, posterUrl, year, rating, voteAverage, typeLabel}. While a search is
    // loading the previous rows stay, so a refined query moves and keeps rows rather than rebuilding them.
    Q_PROPERTY(QAbstractItemModel *results READ results CONSTANT)

public:
    explicit SearchFace(QObject *parent = nullptr);
    // closesBloc: whether the face owns the holder and closes it when destroyed.
    explicit SearchFace(std::shared_ptr<SearchBloc> bloc, bool closesBloc = true, QObject *parent = nullptr);

    LoadStatus::Status status() const;
    bool nothingFound() const;
    QString query() const;
    QStringList history() const;
    QAbstractItemModel *results() { return &m_results; }

    // The item of a result row, to open its page; an empty item outside the list.
    Q_INVOKABLE MediaListModel resultAt(int row) const;

    // Opens the page of a result row (the person page for a person, else the title page).
    Q_INVOKABLE void openResult(int row) const;

    Q_INVOKABLE void changeQuery(const QString &text);
    Q_INVOKABLE void clearHistory();

    // Whether a holder backs the face.
    bool hasBloc() const { return m_bloc.has_value(); }
    SearchBloc &bloc() const { return m_bloc->holder(); }

private:
    void fill(const SearchState &state);
    const SearchState &currentState() const;

    KeyedListModel m_results;
    QList<MediaListModel> m_items;
    std::optional<HolderBinding<SearchBloc>> m_bloc;
};
