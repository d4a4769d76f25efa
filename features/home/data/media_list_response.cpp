/*
 * Reads the movie database's paged list envelope into a MediaListResponse, checking the counters
 * and reading each result. It raises ModelReadError at the first part of the wrong kind.
 */
#include "features/home/data/media_list_response.h"

#include "core/models/model_read_error.h"

namespace {

void requireInteger(const engine::ValueMap &json, const QString &key) {
    const engine::Value value = json.value(key);
    // Absent or null passes; only a value that is present and not an integer fails.
    if (value.isNull() || value.isInt()) return;
    throw ModelReadError(ModelReadError::Kind::WrongKind, QStringLiteral("'%1' is not an integer").arg(key));
}

}  // namespace

MediaListResponse MediaListResponse::fromJson(const engine::ValueMap &json, const QString &defaultMediaType) {
    requireInteger(json, QStringLiteral("page"));
    MediaListResponse response;
    const engine::Value results = json.value(QStringLiteral("results"));
    // A missing or null results leaves the list empty instead of failing.
    if (!results.isNull()) {
        if (!results.isList())
            throw ModelReadError(ModelReadError::Kind::WrongKind, QStringLiteral("'results' is not a list"));
        const engine::ValueList items = results.toList();
        response.results.reserve(items.size());
        for (const engine::Value &item : items) {
            if (!item.isMap())
                throw ModelReadError(ModelReadError::Kind::WrongKind, QStringLiteral("a result is not an object"));
            response.results.append(MediaListModel::fromJson(item.toMap(), defaultMediaType));
        }
    }
    // Checked after results, so a bad result is reported before a bad total.
    requireInteger(json, QStringLiteral("total_pages"));
    requireInteger(json, QStringLiteral("total_results"));
    return response;
}
