/*
 * Each override logs its arguments in a public vector together with a fresh shared Pending slot,
 * then returns answerOf over that slot. answerOf polls every millisecond until the test sets a
 * value or a failure. Tests reach the slots through the public vectors, usually the last entry,
 * and settle them there. The coroutine then marks the slot taken and either throws for a failure
 * or returns the value. The free helpers build episode lists and series with numbered seasons for
 * expected results.
 */
#pragma once
// A MediaDetailsRepository whose answers the test gives when it likes: each call records what it was asked and
// waits until the test resolves (or fails) it.

#include "features/media_details/data/repositories/media_details_repository.h"

#include "support/catalogue.h"

#include <QCoroTimer>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace detailstest {

// value and failed are set independently; if both are set, answerOf treats the slot as failed. A
// second resolve() replaces the earlier value.
template<typename T>
struct Pending {
    std::optional<T> value;
    bool failed = false;
    bool taken = false;  // the caller has had the answer or the failure

    void resolve(T v) { value = std::move(v); }
    void fail() { failed = true; }
};

template<typename T>
QCoro::Task<T> answerOf(std::shared_ptr<Pending<T>> pending) {
    while (!pending->value && !pending->failed) co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    pending->taken = true;
    // The failure is checked before the value, so a slot that was both failed and resolved throws.
    if (pending->failed) throw std::runtime_error("scripted failure");
    co_return *pending->value;
}

struct SeasonCall {
    qint64 season = 0;
    qint64 seriesId = 0;
    std::shared_ptr<Pending<QList<EpisodeModel>>> answer;
};

struct SimilarCall {
    qint64 id = 0;
    QList<qint64> genres;
    std::optional<qint64> cast;
    QString mediaType;
    std::shared_ptr<Pending<QList<MediaListModel>>> answer;
};

class ScriptedDetailsRepository : public MediaDetailsRepository {
public:
    ScriptedDetailsRepository() = default;

    QCoro::Task<MovieDetailsModel> getMovieDetails(qint64 id) override {
        movieIds.push_back(id);
        movies.push_back(std::make_shared<Pending<MovieDetailsModel>>());
        // The slot is shared between the log and the coroutine, so a later push that reallocates
        // the vector does not invalidate what the coroutine holds.
        return answerOf(movies.back());
    }
    QCoro::Task<SeriesDetailsModel> getSeriesDetails(qint64 id) override {
        seriesIds.push_back(id);
        series.push_back(std::make_shared<Pending<SeriesDetailsModel>>());
        return answerOf(series.back());
    }
    QCoro::Task<QList<EpisodeModel>> getSeasonEpisodes(qint64 season, qint64 seriesId) override {
        seasons.push_back({season, seriesId, std::make_shared<Pending<QList<EpisodeModel>>>()});
        // The pointer is copied into answerOf at once, before any later call pushes another
        // SeasonCall.
        return answerOf(seasons.back().answer);
    }
    QCoro::Task<QList<MediaListModel>> getSimilars(qint64 id, QList<qint64> genres, std::optional<qint64> cast,
                                                   QString mediaType) override {
        similars.push_back({id, genres, cast, mediaType, std::make_shared<Pending<QList<MediaListModel>>>()});
        return answerOf(similars.back().answer);
    }

    std::vector<qint64> movieIds;
    std::vector<qint64> seriesIds;
    std::vector<std::shared_ptr<Pending<MovieDetailsModel>>> movies;
    std::vector<std::shared_ptr<Pending<SeriesDetailsModel>>> series;
    std::vector<SeasonCall> seasons;
    std::vector<SimilarCall> similars;
};

using testsupport::title;
using testsupport::titles;

// Ids are season × 100 + episode, so season 3 episode 2 gets 302; names run "Episode 1", "Episode
// 2" and so on.
inline QList<EpisodeModel> episodesOf(qint64 season, int count) {
    QList<EpisodeModel> out;
    for (int e = 1; e <= count; ++e) {
        EpisodeModel m;
        m.id = season * 100 + e;
        m.seasonNumber = season;
        m.episodeNumber = e;
        m.name = QStringLiteral("Episode %1").arg(e);
        out.append(m);
    }
    return out;
}

inline SeriesDetailsModel seriesWithSeasons(qint64 id, std::initializer_list<qint64> numbers) {
    SeriesDetailsModel s;
    s.id = id;
    s.name = QStringLiteral("Series %1").arg(id);
    for (qint64 n : numbers) {
        SeriesSeason season;
        season.seasonNumber = n;
        // Season 0 is named "Specials" and still counts toward numberOfSeasons, so seasons {0, 1,
        // 2} give 3.
        season.name = n == 0 ? QStringLiteral("Specials") : QStringLiteral("Season %1").arg(n);
        s.seasons.append(season);
    }
    s.numberOfSeasons = qint64(s.seasons.size());
    return s;
}

}  // namespace detailstest
