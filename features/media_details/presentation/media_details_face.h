#pragma once

#include "core/bloc/holder_face.h"
#include "core/bloc/keyed_list_model.h"
#include "core/models/media_list_model.h"
#include "features/media_details/presentation/bloc/media_details_bloc.h"
#include "features/media_details/presentation/episode_action.h"
#include "features/media_details/presentation/media_details_rules.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqml.h>

#include <memory>

class WatchlistRepository;

// How QML sees the MediaDetailsBloc of one /media/:type/:id page. The route hands it `card` (the title the page
// was opened with); the shown values follow the card and the holder's state. Seasons, cast, similar titles and
// episodes are KeyedListModels updated in place.
class MediaDetailsFace : public StateFace {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the title route")

    Q_PROPERTY(Status status READ status NOTIFY stateChanged)
    // Whether the title is on its way (the layouts' placeholders show meanwhile).
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(MediaListModel card READ card NOTIFY stateChanged)
    Q_PROPERTY(bool isSeries READ isSeries NOTIFY stateChanged)
    Q_PROPERTY(QString title READ title NOTIFY stateChanged)
    Q_PROPERTY(QString posterUrl READ posterUrl NOTIFY stateChanged)
    Q_PROPERTY(QString backdropUrl READ backdropUrl NOTIFY stateChanged)
    Q_PROPERTY(QString rating READ rating NOTIFY stateChanged)
    Q_PROPERTY(bool showRating READ showRating NOTIFY stateChanged)
    Q_PROPERTY(QString year READ year NOTIFY stateChanged)
    Q_PROPERTY(QString overview READ overview NOTIFY stateChanged)
    Q_PROPERTY(QStringList genreNames READ genreNames NOTIFY stateChanged)
    Q_PROPERTY(QString lengthText READ lengthText NOTIFY stateChanged)
    Q_PROPERTY(bool headPlaceholders READ headPlaceholders NOTIFY stateChanged)
    // What the layouts show: see media_details_view::PageValues.
    Q_PROPERTY(QString shownTitle READ shownTitle NOTIFY stateChanged)
    Q_PROPERTY(QStringList facts READ facts NOTIFY stateChanged)
    Q_PROPERTY(QString shownOverview READ shownOverview NOTIFY stateChanged)
    Q_PROPERTY(QString overviewPreview READ overviewPreview NOTIFY stateChanged)
    Q_PROPERTY(QString pictureUrl READ pictureUrl NOTIFY stateChanged)
    Q_PROPERTY(QString seasonCount READ seasonCount NOTIFY stateChanged)
    Q_PROPERTY(MediaListModel actionItem READ actionItem NOTIFY stateChanged)
    // The action item's id, as a number QML knows.
    Q_PROPERTY(double actionId READ actionId NOTIFY stateChanged)
    // The selected season of a loaded series (1 in any other state) and its episode flag.
    Q_PROPERTY(int selectedSeason READ selectedSeason NOTIFY stateChanged)
    Q_PROPERTY(bool isLoadingEpisodes READ isLoadingEpisodes NOTIFY stateChanged)
    Q_PROPERTY(bool inWatchlist READ inWatchlist NOTIFY inWatchlistChanged)
    // Rows {key, seasonNumber, name, posterUrl, episodeCount}: the seasons numbered above 0.
    Q_PROPERTY(KeyedListModel *seasons READ seasons CONSTANT)
    // Whether a loaded series lists any season, season 0 included.
    Q_PROPERTY(bool hasSeasons READ hasSeasons NOTIFY stateChanged)
    // Rows {key, id, name, character, profileUrl}.
    Q_PROPERTY(KeyedListModel *cast READ cast CONSTANT)
    // Rows {key, item} (item: a mediaListModel).
    Q_PROPERTY(KeyedListModel *similarTitles READ similarTitles CONSTANT)
    // Rows {key, id, episodeNumber, seasonNumber, name, overview, stillUrl, durationText}.
    Q_PROPERTY(KeyedListModel *episodes READ episodes CONSTANT)

public:
    enum Status { Initial, Loading, MovieLoaded, SeriesLoaded, Error };
    Q_ENUM(Status)

    explicit MediaDetailsFace(std::shared_ptr<MediaDetailsBloc> bloc, const MediaListModel &card = {},
                              QObject *parent = nullptr);
    ~MediaDetailsFace() override;

    Status status() const;
    bool loading() const { return status() == Loading; }
    MediaListModel card() const { return m_card; }
    // Shows another title over the same holder.
    void setCard(const MediaListModel &card);
    bool isSeries() const { return m_card.mediaType() == QLatin1String("tv"); }
    QString title() const { return m_values.title; }
    QString posterUrl() const { return m_values.posterUrl; }
    QString backdropUrl() const { return m_values.backdropUrl; }
    QString rating() const { return m_values.rating; }
    bool showRating() const { return m_values.showRating; }
    QString year() const { return m_values.year; }
    QString overview() const { return m_values.overview; }
    QStringList genreNames() const { return m_values.genreNames; }
    QString lengthText() const { return m_values.lengthText; }
    bool headPlaceholders() const { return m_values.headPlaceholders; }
    QString shownTitle() const { return m_values.shownTitle; }
    QStringList facts() const { return m_values.facts; }
    QString shownOverview() const { return m_values.shownOverview; }
    QString overviewPreview() const { return m_values.overviewPreview; }
    QString pictureUrl() const { return m_values.pictureUrl; }
    QString seasonCount() const { return m_values.seasonCount; }
    MediaListModel actionItem() const;
    double actionId() const { return double(actionItem().id()); }
    int selectedSeason() const;
    bool isLoadingEpisodes() const;
    bool inWatchlist() const { return m_watchlist.value(); }
    KeyedListModel *seasons() { return &m_seasons; }
    bool hasSeasons() const;
    KeyedListModel *cast() { return &m_cast; }
    KeyedListModel *similarTitles() { return &m_similar; }
    KeyedListModel *episodes() { return &m_episodes; }

    // A layout's start: asks the watchlist store afresh, and requests the card's title only when the holder
    // has had no request yet.
    Q_INVOKABLE void startLayout();
    Q_INVOKABLE void selectSeason(qint64 seriesId, qint64 seasonNumber);
    // Sends WatchlistToggleItem with the action item to the application-wide WatchlistBloc and flips the flag
    // at once.
    Q_INVOKABLE void toggleWatchlist();
    // Kind "episodes" or "play", with the season and episode when known.
    Q_INVOKABLE EpisodeAction watchNowTarget() const;
    // Sends LibraryLoadRequested to the application-wide LibraryBloc (before the folders sheet opens).
    Q_INVOKABLE void requestLibrary();
    // Shares the application (not the title).
    Q_INVOKABLE void share();

    MediaDetailsBloc &bloc() const { return m_bloc.holder(); }

signals:
    void inWatchlistChanged();

private:
    void refresh(const MediaDetailsState &state);

    MediaListModel m_card;
    media_details_view::PageValues m_values;
    media_details_view::WatchlistFlag m_watchlist;
    std::shared_ptr<WatchlistRepository> m_watchlistStore;
    KeyedListModel m_seasons;
    KeyedListModel m_cast;
    KeyedListModel m_similar;
    KeyedListModel m_episodes;
    HolderBinding<MediaDetailsBloc> m_bloc;
};
