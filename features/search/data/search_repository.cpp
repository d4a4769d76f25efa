/*
 * Runs a multi-search for a query, fetching pages 1 and 2 concurrently and concatenating their
 * results in page order. It keeps only movies, shows and people that have an image and, for
 * titles, a date that parses and is not after now. Accepted entries become MediaListModel values;
 * people are built field by field because their keys differ from those of titles. Request failures
 * and malformed answers are logged and yield an empty list, so search never throws.
 */
#include "features/search/data/search_repository.h"

#include "core/api/api_client.h"
#include "core/constants/api_constants.h"
#include "core/models/iso8601.h"
#include "core/models/model_read_error.h"

#include <QLoggingCategory>

#include <exception>
#include <optional>
#include <utility>

Q_LOGGING_CATEGORY(lcSearchRepository, "zentaphor.search.repository")

namespace {

using engine::Value;
using engine::ValueList;
using engine::ValueMap;

const QString kMovie = QStringLiteral("movie");
const QString kTv = QStringLiteral("tv");
const QString kPerson = QStringLiteral("person");

// Throws ModelReadError naming the field, the expected kind and the actual type name.
[[noreturn]] void wrongKind(const QString &what, const char *expected, const Value &v) {
    throw ModelReadError(ModelReadError::Kind::WrongKind,
                         QStringLiteral("[SearchRepository] %1 must be %2, not %3")
                             .arg(what, QLatin1String(expected), QLatin1String(Value::typeName(v.type()))));
}

// A text value, nullopt for a missing or null one; raises for any other kind.
std::optional<QString> optText(const ValueMap &entry, const QString &key) {
    const Value v = entry.value(key);
    if (v.isNull()) return std::nullopt;
    if (!v.isString()) wrongKind(QLatin1Char('"') + key + QLatin1Char('"'), "a text", v);
    return v.toString();
}

QString quoted(const QString &query) { return QLatin1Char('"') + query + QLatin1Char('"'); }

void logStart(const QString &query) {
    qCDebug(lcSearchRepository).noquote() << "Executing Multi-Page Filtered Search | Query:" << quoted(query);
}

void logRequestFailure(const QString &query, std::exception_ptr error) {
    qCDebug(lcSearchRepository).noquote()
        << "[SearchRepository] Request failed for query" << quoted(query) << "-" << describeFailure(error);
}

void logReadFailure(const QString &query, std::exception_ptr error) {
    qCDebug(lcSearchRepository).noquote()
        << "[SearchRepository] Unreadable answer for query" << quoted(query) << "-" << describeFailure(error);
}

// Long queries skip the response cache; short ones go through the client-wide cache options.
ApiRequestOptions optionsFor(const QString &query) {
    ApiRequestOptions options;
    // Example: with a threshold of N, a query of N characters bypasses the cache and one of N-1
    // characters does not.
    if (query.length() >= SearchRepository::kBypassCacheLength) options.cache = CacheOptions::bypass();
    return options;
}

// The query and page go into ApiConstants::searchMulti; no separate query parameters are sent.
QCoro::Task<ApiResponse> fetchPage(ApiClient &client, const QString &query, qint64 page) {
    return client.get(ApiConstants::searchMulti(query, page), QueryParameters(), optionsFor(query));
}

// Appends the answer's "results" to `working`. An answer that is not a fresh (200) or cached (304) one, or
// that has no body, adds nothing.
void appendResults(const ApiResponse &answer, ValueList &working) {
    // Any other status, such as 404 or 500, is skipped silently rather than raising.
    if (answer.statusCode != 200 && answer.statusCode != 304) return;
    if (answer.data.isNull()) return;
    if (!answer.data.isMap()) wrongKind(QStringLiteral("the answer"), "a map", answer.data);
    const Value results = answer.data.toMap().value(QStringLiteral("results"));
    if (results.isNull()) return;
    if (!results.isList()) wrongKind(QStringLiteral("\"results\""), "a list", results);
    working.append(results.toList());
}

// Kinds are checked across both pages before filtering, so a single non-map entry anywhere fails
// the whole read. Accepted entries keep their order, page 1 first.
QList<MediaListModel> readAnswers(const QList<ApiResponse> &answers, const QDateTime &now) {
    ValueList working;
    for (const ApiResponse &answer : answers) appendResults(answer, working);
    QList<MediaListModel> items;
    for (const Value &entry : working) {
        if (!entry.isMap()) wrongKind(QStringLiteral("a result"), "a map", entry);
        const ValueMap map = entry.toMap();
        if (SearchRepository::accepts(map, now)) items.append(SearchRepository::toItem(map));
    }
    return items;
}

}  // namespace

// An empty clock is replaced by the local current time.
SearchRepository::SearchRepository(std::shared_ptr<ApiClient> client, Clock now)
    : m_client(std::move(client)), m_now(now ? std::move(now) : Clock([] { return QDateTime::currentDateTime(); })) {}

// Example: a movie with a poster and a past release_date passes. The same movie with release_date
// "" or a future date fails. A person needs only poster_path or profile_path to be non-null. A
// field of the wrong kind raises instead of failing.
bool SearchRepository::accepts(const ValueMap &entry, const QDateTime &now) {
    const std::optional<QString> type = optText(entry, QStringLiteral("media_type"));
    if (!type || (*type != kMovie && *type != kTv && *type != kPerson)) return false;
    // Only null counts as no image; an empty path is present.
    if (entry.value(QStringLiteral("poster_path")).isNull() && entry.value(QStringLiteral("profile_path")).isNull())
        return false;
    // People have no date to check.
    if (*type == kPerson) return true;
    const std::optional<QString> date =
        optText(entry, *type == kMovie ? QStringLiteral("release_date") : QStringLiteral("first_air_date"));
    if (!date || date->trimmed().isEmpty()) return false;
    // A date that does not parse rejects the entry instead of raising.
    const std::optional<IsoDateTime> parsed = parseIso8601(*date);
    return parsed && parsed->dateTime <= now;
}

MediaListModel SearchRepository::toItem(const ValueMap &entry) {
    // Titles go straight to MediaListModel::fromJson; only people are assembled here.
    if (entry.value(QStringLiteral("media_type")).toString() != kPerson) return MediaListModel::fromJson(entry, kMovie);

    MediaListModel::Fields f;
    f.adult = false;
    const Value id = entry.value(QStringLiteral("id"));
    // A null id is let through; any other kind that is not an integer raises.
    if (!id.isNull() && !id.isInt()) wrongKind(QStringLiteral("a person's \"id\""), "an integer", id);
    f.id = id.toInt();
    // A missing or null name falls back to "Unknown" and a missing department to "Acting"; values
    // that are present but are not texts raise.
    f.title = optText(entry, QStringLiteral("name")).value_or(QStringLiteral("Unknown"));
    f.overview = optText(entry, QStringLiteral("known_for_department")).value_or(QStringLiteral("Acting"));
    f.posterPath = optText(entry, QStringLiteral("profile_path"));
    f.mediaType = kPerson;
    const Value popularity = entry.value(QStringLiteral("popularity"));
    if (!popularity.isNull() && !popularity.isNumber())
        wrongKind(QStringLiteral("a person's \"popularity\""), "a number", popularity);
    f.popularity = popularity.toDouble();
    return MediaListModel(std::move(f));
}

QCoro::Task<QList<MediaListModel>> SearchRepository::search(QString query) {
    QList<MediaListModel> items;
    // A blank or whitespace-only query sends no request.
    if (query.trimmed().isEmpty()) co_return items;
    logStart(query);

    // Nothing of the repository is touched after the first wait: it may be gone by then.
    const std::shared_ptr<ApiClient> client = m_client;
    const Clock now = m_now;
    // Both pages are in flight together; the answers are taken in page order whatever order they arrive in.
    QCoro::Task<ApiResponse> first = fetchPage(*client, query, 1);
    QCoro::Task<ApiResponse> second = fetchPage(*client, query, 2);
    QList<ApiResponse> answers;
    std::exception_ptr failure;
    // If page 1 fails, page 2 is never awaited and its answer is dropped. A failure of either page
    // empties the whole result.
    try {
        answers.append(co_await std::move(first));
        answers.append(co_await std::move(second));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        logRequestFailure(query, failure);
        co_return items;
    }

    // Reading is kept in its own try so that its errors are logged apart from request failures.
    try {
        items = readAnswers(answers, now());
    } catch (...) {
        logReadFailure(query, std::current_exception());
        items.clear();
    }
    co_return items;
}
