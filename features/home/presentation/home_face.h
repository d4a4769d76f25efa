#pragma once

#include "core/bloc/face_status.h"
#include "core/bloc/holder_face.h"
#include "core/bloc/keyed_list_model.h"
#include "features/home/presentation/home_bloc.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqml.h>

#include <memory>
#include <optional>

class WatchlistRepository;

// How QML sees the application-wide HomeBloc. The row models update in place (KeyedListModel), so a refresh
// or a new continue-watching list never resets a row and delegates keep their focus and scroll position.
// Made in QML (HomeFace {}), it reads the holder the root view provides and never closes it; without one it
// stays "initial".
class HomeFace : public StateFace {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LoadStatus::Status status READ status NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    // The selected chip's genre id, undefined for "All".
    Q_PROPERTY(QVariant selectedGenreId READ selectedGenreId NOTIFY stateChanged)
    // The chips in their order: {key, genreId, name, selected} (genreId undefined for "All"). The selected chip
    // follows the state: "All" until a loaded state names a genre.
    Q_PROPERTY(KeyedListModel *genres READ genres CONSTANT)
    // The catalogue rows in page order: {key, title, items}, items the row's model below.
    Q_PROPERTY(KeyedListModel *rows READ rows CONSTANT)
    Q_PROPERTY(KeyedListModel *trending READ trending CONSTANT)
    Q_PROPERTY(KeyedListModel *indiaTopMovies READ indiaTopMovies CONSTANT)
    Q_PROPERTY(KeyedListModel *popularMovies READ popularMovies CONSTANT)
    Q_PROPERTY(KeyedListModel *popularSeries READ popularSeries CONSTANT)
    // The hero titles: the first five unfiltered top films of India, each also with its "<type> • <year>" line
    // (typeLine) and the title it shows (heading: "Untitled" for a title without one).
    Q_PROPERTY(KeyedListModel *hero READ hero CONSTANT)
    Q_PROPERTY(KeyedListModel *continueWatching READ continueWatching CONSTANT)

public:
    static constexpr int kHeroTitles = 5;

    // The application-wide HomeBloc, LibraryBloc and WatchlistBloc of the root view's providers.
    explicit HomeFace(QObject *parent = nullptr);
    // closesBloc: whether the face owns the holder and closes it when destroyed.
    explicit HomeFace(std::shared_ptr<HomeBloc> bloc, bool closesBloc = true, QObject *parent = nullptr);

    LoadStatus::Status status() const;
    QString errorMessage() const;
    QVariant selectedGenreId() const;
    KeyedListModel *genres() { return &m_genres; }
    KeyedListModel *rows() { return &m_rows; }
    KeyedListModel *trending() { return &m_trending; }
    KeyedListModel *indiaTopMovies() { return &m_indiaTopMovies; }
    KeyedListModel *popularMovies() { return &m_popularMovies; }
    KeyedListModel *popularSeries() { return &m_popularSeries; }
    KeyedListModel *hero() { return &m_hero; }
    KeyedListModel *continueWatching() { return &m_continueWatching; }

    Q_INVOKABLE void load();
    Q_INVOKABLE void refresh();
    // `genreId` undefined or null: "All".
    Q_INVOKABLE void selectGenre(const QVariant &genreId);
    Q_INVOKABLE void updateContinueWatching();
    // The item of a row ("trending", "indiaTopMovies", "popularMovies", "popularSeries", "hero",
    // "continueWatching") as a mediaListModel value, for opening it; undefined outside the row.
    Q_INVOKABLE QVariant media(const QString &row, int index) const;

    // Sends WatchlistToggleItem with the item to the application-wide WatchlistBloc; not waited for.
    Q_INVOKABLE void toggleWatchlist(const MediaListModel &item);
    // Asks whether the title is in the watchlist; answered once by watchlistAnswered (false on any failure).
    Q_INVOKABLE void checkWatchlist(qint64 mediaId);

    // One row of a row model: identity "key" (media type and id) and what the tiles and cards show.
    static QVariantMap rowOf(const MediaListModel &item);
    // A hero row: rowOf and the hero's own texts.
    static QVariantMap heroRowOf(const MediaListModel &item);

    HomeBloc &bloc() const { return m_bloc->holder(); }

signals:
    // Every state the application-wide LibraryBloc emits, whatever its kind (continue watching is refreshed
    // already).
    void libraryStateChanged();
    void watchlistAnswered(qint64 mediaId, bool inWatchlist);

private:
    void refreshRows(const HomeState &state);
    // `selected`: the selected genre id, invalid for "All".
    void refreshGenres(const QVariant &selected);
    const QList<MediaListModel> *itemsOf(const QString &row) const;

    KeyedListModel m_trending;
    KeyedListModel m_indiaTopMovies;
    KeyedListModel m_popularMovies;
    KeyedListModel m_popularSeries;
    KeyedListModel m_hero;
    KeyedListModel m_continueWatching;
    KeyedListModel m_genres;
    KeyedListModel m_rows;
    std::optional<HolderBinding<HomeBloc>> m_bloc;
    Subscription m_library;
    std::shared_ptr<WatchlistRepository> m_watchlist;
};
