#pragma once

#include "core/models/media_list_model.h"
#include "engine/value.h"

#include <QList>
#include <QString>

// The movie database's paged list envelope. Only the items are kept; `page`, `total_pages` and `total_results`
// are checked (each present one must be an integer) and dropped.
struct MediaListResponse {
    QList<MediaListModel> results;

    // Reads `page`, `results`, `total_pages`, `total_results` in that order. Each element of `results` is read
    // with MediaListModel::fromJson and `defaultMediaType`. Raises ModelReadError for a number that is not an
    // integer, a `results` that is not a list, or an element that is not an object or does not read.
    static MediaListResponse fromJson(const engine::ValueMap &json, const QString &defaultMediaType);
};
