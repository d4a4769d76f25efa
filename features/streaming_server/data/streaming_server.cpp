/*
 * Reads one web player from backend JSON through the shared field readers, builds the page address
 * for a title, and decides whether the base address is an http(s) address with a host. fromJson
 * checks "type" and "languages" for their kind but keeps neither.
 */
#include "features/streaming_server/data/streaming_server.h"

#include "core/models/json_fields.h"

#include <QUrl>

namespace {

constexpr const char *kModel = "StreamingServer";

void checkLanguages(const engine::ValueMap &json) {
    const QString key = QStringLiteral("languages");
    const engine::Value value = json.value(key);
    // A missing or null "languages" passes without checks.
    if (value.isNull()) return;
    if (!value.isList()) jsonfield::wrongKind(kModel, key, "a list of texts", value);
    // Elements are reported under "languages[]", so an error names the list rather than an index.
    for (const engine::Value &item : value.toList())
        if (!item.isString()) jsonfield::wrongKind(kModel, key + QStringLiteral("[]"), "text", item);
}

}  // namespace

StreamingServer StreamingServer::fromJson(const engine::ValueMap &json) {
    StreamingServer server;
    server.id = jsonfield::text(json, QStringLiteral("_id"), kModel);
    server.name = jsonfield::text(json, QStringLiteral("name"), kModel);
    server.baseUrl = jsonfield::text(json, QStringLiteral("baseUrl"), kModel);
    // query stays nullopt for a missing or null key, where the other text fields take their
    // default.
    if (!json.value(QStringLiteral("query")).isNull()) server.query = jsonfield::text(json, QStringLiteral("query"), kModel);
    server.badge = jsonfield::text(json, QStringLiteral("badge"), kModel);
    server.enabled = jsonfield::flag(json, QStringLiteral("enabled"), kModel, true);
    server.priority = jsonfield::integer(json, QStringLiteral("priority"), kModel, 0);
    // The result is discarded: the call only checks the kind.
    jsonfield::text(json, QStringLiteral("type"), kModel);
    checkLanguages(json);
    return server;
}

QString StreamingServer::pageUrl(qint64 mediaId, const QString &mediaType, std::optional<int> season,
                                 std::optional<int> episode) const {
    QString address = baseUrl;
    if (mediaType == QLatin1String("movie")) {
        address += QStringLiteral("/movie/") + QString::number(mediaId);
    } else {
        // For baseUrl B, id 42, season 2 and no episode this gives B + "/tv/42/2/1"; any type
        // other than "movie" takes this form.
        address += QStringLiteral("/tv/%1/%2/%3").arg(mediaId).arg(season.value_or(1)).arg(episode.value_or(1));
    }
    // An empty query adds no "?".
    if (query && !query->isEmpty()) address += QLatin1Char('?') + *query;
    return address;
}

bool StreamingServer::hasWebAddress() const {
    // StrictMode makes malformed addresses invalid instead of repairing them tolerantly.
    const QUrl url(baseUrl, QUrl::StrictMode);
    // The scheme is lowercased so the comparison below ignores case.
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}
