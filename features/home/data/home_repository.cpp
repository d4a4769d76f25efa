/*
 * Fetches the four home rows from the movie database through one shared client. Each row is a
 * ListRequest with its address, default media type, movie-or-series filter and failure text.
 * fetchList runs a request with a day of revalidating cache, reads the paged envelope and turns
 * failures into HomeMessageError. getHomeData starts all four together and lets each settle into
 * its own shared record. Once all have ended, it rethrows the failure that came first or assembles
 * HomeData.
 */
#include "features/home/data/home_repository.h"

#include "core/api/api_client.h"
#include "core/constants/api_constants.h"
#include "features/home/data/media_list_response.h"

#include <QLoggingCategory>

#include <chrono>
#include <exception>
#include <optional>

Q_LOGGING_CATEGORY(lcHomeRepository, "zentaphor.home.repository")

struct HomeRepository::ListRequest {
    QString (*address)();
    QString defaultMediaType;
    bool onlyMoviesAndSeries;
    QString failureText;
};

namespace {

using Items = QList<MediaListModel>;

ApiRequestOptions homeRowOptions() {
    ApiRequestOptions options;
    // 86400 seconds is the one day of staleness allowed before the cache revalidates.
    options.cache = CacheOptions::revalidating(std::chrono::seconds(86400));
    return options;
}

// An error answer's body that is an object with a non-null `status_message` gives that text; no answer, an
// empty body or an object without it gives `failureText`. A body of any other kind cannot be asked for the
// key: that is not a failure of the repository's kind.
[[noreturn]] void raiseForApiError(const ApiError &error, const QString &failureText) {
    // A failure without a response has no body to read, so the row's own text is used.
    if (!error.response()) throw HomeMessageError(failureText);
    const engine::Value &data = error.response()->data;
    if (data.isNull()) throw HomeMessageError(failureText);
    if (!data.isMap())
        throw std::runtime_error("the error answer is not an object");
    const engine::Value message = data.toMap().value(QStringLiteral("status_message"));
    if (message.isNull()) throw HomeMessageError(failureText);
    // A message that is not a string, such as a number or an object, is shown as its JSON text.
    throw HomeMessageError(message.isString() ? message.toString() : QString::fromUtf8(message.toJsonText()));
}

Items keepItems(const Items &items, bool onlyMoviesAndSeries) {
    // Only the trending and India's top requests filter; they drop every item whose mediaType is
    // neither movie nor tv.
    if (!onlyMoviesAndSeries) return items;
    Items kept;
    for (const MediaListModel &item : items)
        if (item.mediaType() == QLatin1String("movie") || item.mediaType() == QLatin1String("tv")) kept.append(item);
    return kept;
}

HomeRepository::ListRequest request(QString (*address)(), const char *type, bool filter, const char *failure) {
    // For example, request(&ApiConstants::popularSeries, "tv", false, kPopularSeriesFailure) reads
    // items with "tv" as the default type and keeps all of them.
    return {address, QString::fromLatin1(type), filter, QString::fromLatin1(failure)};
}

// One settled list of getHomeData, with the place of its failure in the order of arrival.
struct Settled {
    Items items;
    std::exception_ptr error;
    int arrival = 0;
};

// Never lets an exception out. A failure is stored along with its arrival number, so one failing
// row cannot stop getHomeData from waiting for the others. The counter is shared by all four
// settles, so the first to fail gets 1.
QCoro::Task<void> settle(QCoro::Task<Items> task, std::shared_ptr<Settled> out, std::shared_ptr<int> failures) {
    try {
        out->items = co_await std::move(task);
    } catch (...) {
        out->error = std::current_exception();
        out->arrival = ++*failures;
    }
}

// The failure that arrived first, or none.
std::exception_ptr firstFailure(const Settled &a, const Settled &b, const Settled &c, const Settled &d) {
    const Settled *first = nullptr;
    for (const Settled *s : {&a, &b, &c, &d})
        if (s->error && (!first || s->arrival < first->arrival)) first = s;
    return first ? first->error : std::exception_ptr();
}

}  // namespace

HomeRepository::HomeRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<QList<MediaListModel>> HomeRepository::fetchList(ListRequest request) {
    // The client is held by the request itself, so it outlives a caller that goes away meanwhile.
    const std::shared_ptr<ApiClient> client = m_client;
    engine::Value data;
    try {
        // A missing client is caught by the catch-all below and becomes the row's failure text.
        if (!client) throw std::logic_error("no client");
        const QString address = request.address();
        const ApiResponse response = co_await client->get(address, {}, homeRowOptions());
        data = response.data;
    } catch (const ApiError &error) {
        qCDebug(lcHomeRepository).noquote() << "[HomeRepository] Request failed:" << ApiError::kindName(error.kind())
                                            << error.statusCode();
        // raiseForApiError always throws, so control never reaches the reading step after an
        // ApiError.
        raiseForApiError(error, request.failureText);
    } catch (...) {
        throw HomeMessageError(request.failureText);
    }
    // Kept apart from the request's try block, so a read error is logged as an unreadable answer
    // rather than as a request failure.
    try {
        if (!data.isMap()) throw std::runtime_error("the answer is not an object");
        const MediaListResponse list = MediaListResponse::fromJson(data.toMap(), request.defaultMediaType);
        co_return keepItems(list.results, request.onlyMoviesAndSeries);
    } catch (const std::exception &e) {
        qCDebug(lcHomeRepository).noquote() << "[HomeRepository] Unreadable answer:" << e.what();
    }
    // Reached only when reading threw; a successful read has already returned.
    throw HomeMessageError(request.failureText);
}

QCoro::Task<QList<MediaListModel>> HomeRepository::getTrending() {
    return fetchList(request(&ApiConstants::trending, "movie", true, kTrendingFailure));
}

QCoro::Task<QList<MediaListModel>> HomeRepository::getIndiaTopMovies() {
    return fetchList(request(&ApiConstants::indiaTopMovies, "movie", true, kTrendingFailure));
}

QCoro::Task<QList<MediaListModel>> HomeRepository::getPopularMovies() {
    return fetchList(request(&ApiConstants::popularMovies, "movie", false, kPopularMoviesFailure));
}

QCoro::Task<QList<MediaListModel>> HomeRepository::getPopularSeries() {
    return fetchList(request(&ApiConstants::popularSeries, "tv", false, kPopularSeriesFailure));
}

QCoro::Task<HomeData> HomeRepository::getHomeData() {
    auto failures = std::make_shared<int>(0);
    auto trending = std::make_shared<Settled>();
    auto india = std::make_shared<Settled>();
    auto movies = std::make_shared<Settled>();
    auto series = std::make_shared<Settled>();
    // Started together, in this order; each runs on its own from here.
    QCoro::Task<void> t1 = settle(getTrending(), trending, failures);
    QCoro::Task<void> t2 = settle(getIndiaTopMovies(), india, failures);
    QCoro::Task<void> t3 = settle(getPopularMovies(), movies, failures);
    QCoro::Task<void> t4 = settle(getPopularSeries(), series, failures);
    // These awaits only gather results in a fixed order. Which failure is reported is decided by
    // arrival, not by this order.
    co_await std::move(t1);
    co_await std::move(t2);
    co_await std::move(t3);
    co_await std::move(t4);

    if (const std::exception_ptr error = firstFailure(*trending, *india, *movies, *series))
        std::rethrow_exception(error);

    HomeData data;
    data.trending = trending->items;
    data.indiaTopMovies = india->items;
    data.popularMovies = movies->items;
    data.popularSeries = series->items;
    co_return data;
}
