/*
 * Turns a face-row-shaped QVariantMap into a MediaListModel through MediaListModel::Fields.
 */
#include "media_item_maker.h"

MediaListModel MediaItemMaker::fromRow(const QVariantMap &row) const {
    // The text and given helpers read any value as text. given treats an empty string as absent,
    // while number treats only a missing or null value as absent, so 0 stays a present number.
    const auto text = [&row](const char *name) { return row.value(QString::fromLatin1(name)).toString(); };
    const auto given = [&](const char *name) {
        const QString value = text(name);
        return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
    };
    const auto number = [&row](const char *name) {
        const QVariant value = row.value(QString::fromLatin1(name));
        return value.isValid() && !value.isNull() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
    };
    MediaListModel::Fields fields;
    fields.id = row.value(QStringLiteral("id")).toLongLong();
    // Without a mediaType the record's own default is kept.
    if (!text("mediaType").isEmpty()) fields.mediaType = text("mediaType");
    fields.title = given("title");
    fields.overview = text("overview");
    fields.posterPath = given("posterUrl");      // "http…" addresses are used as they stand
    fields.backdropPath = given("backdropUrl");
    // A year such as "2004" becomes the release date "2004-01-01". With no year the date stays
    // unset.
    if (!text("year").isEmpty()) fields.releaseDate = text("year") + QStringLiteral("-01-01");
    // The rating is read as text and parsed, so a non-numeric rating gives 0.
    fields.voteAverage = text("rating").toDouble();
    fields.progress = row.value(QStringLiteral("progress")).toDouble();
    fields.seasonNumber = number("seasonNumber");
    fields.episodeNumber = number("episodeNumber");
    return MediaListModel(fields);
}
