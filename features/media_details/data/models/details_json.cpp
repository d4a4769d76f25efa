/*
 * Builds picture addresses: an absent or empty path gives "", otherwise the image server, "/t/p/",
 * the size and the path are joined.
 */
#include "features/media_details/data/models/details_json.h"

#include "core/constants/api_constants.h"

namespace details_json {

QString imageUrl(const std::optional<QString> &path, const QString &size) {
    if (!path || path->isEmpty()) return {};
    return ApiConstants::imageServerUrl() + QStringLiteral("/t/p/") + size + *path;
}

}  // namespace details_json
