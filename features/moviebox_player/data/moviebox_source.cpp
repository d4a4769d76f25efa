/*
 * Turns the service's JSON maps into MovieBoxSource and SubtitleSource values, reading every field
 * through wirevalue::textOf. It also builds the display label and diagnostic string of a source.
 */
#include "features/moviebox_player/data/moviebox_source.h"

#include "core/playback/wire_values.h"

namespace {

// The Latin-1 key is looked up in the map, and whatever value is found, or the absent one, goes
// through textOf.
QString textAt(const engine::ValueMap &json, const char *key) {
    return wirevalue::textOf(json.value(QString::fromLatin1(key)));
}

}  // namespace

MovieBoxSource MovieBoxSource::fromJson(const engine::ValueMap &json) {
    MovieBoxSource source;
    source.url = textAt(json, "url");
    source.quality = textAt(json, "quality");
    source.format = textAt(json, "format");
    source.provider = textAt(json, "provider");
    const engine::Value headers = json.value(QStringLiteral("headers"));
    if (headers.isMap()) {
        // Headers follow the map's iteration order; each value becomes its text, and names are
        // kept as they are.
        for (const auto &[name, value] : headers.toMap()) source.headers.append({name, wirevalue::textOf(value)});
    }
    return source;
}

QString MovieBoxSource::label() const {
    // Example: provider "Alpha" and quality "1080p" give "Alpha • 1080p". An empty provider with
    // quality "720p" gives "720p".
    if (!provider.isEmpty() && !quality.isEmpty()) return provider + QStringLiteral(" • ") + quality;
    if (!provider.isEmpty()) return provider;
    return quality;
}

QString MovieBoxSource::toString() const {
    // The three-argument arg substitutes all three in one pass, so a "%1" inside the provider text
    // is not substituted again.
    return QStringLiteral("MovieBoxSource(provider: %1, quality: %2, url: %3)").arg(provider, quality, url);
}

SubtitleSource SubtitleSource::fromJson(const engine::ValueMap &json) {
    SubtitleSource subtitle;
    subtitle.id = textAt(json, "id");
    subtitle.language = textAt(json, "language");
    subtitle.languageName = textAt(json, "language_name");
    subtitle.url = textAt(json, "url");
    return subtitle;
}
