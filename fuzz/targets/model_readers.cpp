// The readers of the movie database's answers: a title, a home row, a listing page and the search results.
// Any JSON reads or raises the readers' documented errors.
#include "core/listing/media_listing_page.h"
#include "core/models/media_list_model.h"
#include "engine/json.h"
#include "features/home/data/media_list_response.h"
#include "features/search/data/search_repository.h"

#include <QDateTime>

#include <cstdint>
#include <stdexcept>

// Feeds one JSON body to every reader; only std::runtime_error counts as an expected refusal, so
// any other exception leaves the target.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray text = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    // Called without an error pointer, so text that fails to parse still yields a value, which the
    // checks below then skip or pass to readListingPage.
    const engine::Value body = engine::json::parse(text);
    // A fixed clock makes accepts decide the same way on every replay of the same input.
    const QDateTime now = QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC);
    if (body.isMap()) {
        const engine::ValueMap map = body.toMap();
        try {
            // Reads the title again from its own toJson output, so the writer's output must be
            // readable too.
            const MediaListModel item = MediaListModel::fromJson(map);
            (void)MediaListModel::fromJson(item.toJson());
        } catch (const std::runtime_error &) {
        }
        try {
            (void)MediaListResponse::fromJson(map, QStringLiteral("tv"));
        } catch (const std::runtime_error &) {
        }
        const engine::Value results = map.value(QStringLiteral("results"));
        if (results.isList()) {
            for (const engine::Value &entry : results.toList()) {
                // Entries that are not maps are skipped, as is a results field that is not a list.
                if (!entry.isMap()) continue;
                try {
                    // toItem runs only on entries that accepts lets through.
                    if (SearchRepository::accepts(entry.toMap(), now)) (void)SearchRepository::toItem(entry.toMap());
                } catch (const std::runtime_error &) {
                }
            }
        }
    }
    // Runs on every parsed body, maps or not, so the listing reader also sees lists, scalars and
    // null.
    try {
        (void)readListingPage(body, QStringLiteral("movie"));
    } catch (const std::runtime_error &) {
    }
    return 0;
}
