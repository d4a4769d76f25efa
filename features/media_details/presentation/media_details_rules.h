#pragma once

#include "core/models/media_list_model.h"
#include "features/media_details/presentation/bloc/media_details_state.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The rules every layout of the title page shares, kept out of QML so they can be table-tested.
namespace media_details_view {

// What the page shows, from the card it was opened with and the holder's state.
struct PageValues {
    QString title;        // may be empty
    QString posterUrl;
    QString backdropUrl;
    QString rating;       // one decimal
    QString year;
    QString overview;
    QStringList genreNames;
    QString lengthText;   // formatted runtime or seasons label
    bool showRating = false;       // neither empty nor "0.0"
    bool headPlaceholders = false;  // loading with no title yet
    // What the layouts show of the values above.
    QString shownTitle;       // the title, else "Untitled"
    QStringList facts;        // the card's type, then the year and the length when known
    QString shownOverview;    // the overview, else "No synopsis available for this title."
    QString overviewPreview;  // the same without its blank lines (the shortened views)
    QString pictureUrl;       // the backdrop, else the poster
    QString seasonCount;      // "<n> Seasons", n the seasons numbered above 0
};

PageValues pageValues(const MediaListModel &card, const MediaDetailsState &state);

// The record play, watchlist and folders act on: the card when its title is not empty, else one made of the
// shown values.
MediaListModel actionItem(const MediaListModel &card, const PageValues &values);

// The seasons numbered above 0, in the service's order.
QList<SeriesSeason> numberedSeasons(const MediaDetailsState &state);

// What "Watch Now" does.
struct WatchNowTarget {
    enum class Kind { EpisodesChooser, Play };
    Kind kind = Kind::Play;
    std::optional<qint64> season;  // the chooser's season, or the season to play
    std::optional<qint64> episode;
};

// Film: play without numbers. Series still loading or failed: play season 1, episode 1. Loaded series: the
// chooser on season 1 when it is numbered among the seasons, else on the first numbered season (none: 1).
WatchNowTarget watchNowTarget(bool isSeries, const MediaDetailsState &state);

// The page adds its own request only while the holder is initial and none was ever added.
bool needsStartupRequest(const MediaDetailsState &state, bool holderHasRequest);

// The watchlist flag of one layout: the store's answer applies only when no toggle came after the question.
class WatchlistFlag {
public:
    using Ticket = int;

    bool value() const { return m_value; }
    Ticket ask() { return m_toggles; }
    // Answers whether the flag changed.
    bool answer(Ticket ticket, bool inWatchlist);
    void toggle() {
        ++m_toggles;
        m_value = !m_value;
    }

private:
    bool m_value = false;
    int m_toggles = 0;
};

}  // namespace media_details_view
