/*
 * Fetches and reads one listing page. fetchListingPage sends a cache-bypassing GET, pageOf accepts
 * only a 200 answer with a body, and readListingPage turns `results` into items. A thrown error
 * becomes an empty page plus a debug line.
 */
#include "core/listing/media_listing_page.h"

#include "core/api/api_client.h"

#include <optional>
#include <stdexcept>

Q_LOGGING_CATEGORY(lcMediaListing, "zentaphor.listing")

namespace {

ApiRequestOptions bypassOptions() {
    ApiRequestOptions options;
    options.cache = CacheOptions::bypass();
    return options;
}

QList<MediaListModel> pageOf(const ApiResponse &response, const QString &mediaType) {
    // A non-200 answer or a null body gives an empty page here without throwing, so it is not
    // logged below.
    if (response.statusCode != 200 || response.data.isNull()) return {};
    return readListingPage(response.data, mediaType);
}

}  // namespace

QList<MediaListModel> readListingPage(const engine::Value &body, const QString &mediaType) {
    if (!body.isMap()) throw std::runtime_error("the answer is not an object");
    const engine::Value results = body[QStringLiteral("results")];
    if (results.isNull()) return {};
    if (!results.isList()) throw std::runtime_error("\"results\" is not a list");
    QList<MediaListModel> items;
    for (const engine::Value &entry : results.toList()) {
        if (!entry.isMap()) throw std::runtime_error("a result is not an object");
        const engine::Value poster = entry[QStringLiteral("poster_path")];
        // Entries whose poster is missing or null are skipped. For example, 20 results with 3
        // posterless entries give 17 items.
        if (poster.isNull()) continue;
        items.append(MediaListModel::fromJson(entry.toMap(), mediaType));
    }
    return items;
}

QCoro::Task<QList<MediaListModel>> fetchListingPage(std::shared_ptr<ApiClient> client, QString address,
                                                    QString mediaType, QString errorLine) {
    // The optional stays empty only when the request or the reading throws, and that case alone
    // writes errorLine.
    std::optional<QList<MediaListModel>> items;
    try {
        const ApiResponse response = co_await client->get(address, QueryParameters(), bypassOptions());
        items = pageOf(response, mediaType);
    } catch (...) {
    }
    if (!items) {
        qCDebug(lcMediaListing).noquote() << errorLine;
        items.emplace();
    }
    co_return std::move(*items);
}

QCoro::Task<QList<MediaListModel>> noListingItems() {
    co_return QList<MediaListModel>();
}
