/*
 * Implements the home view rules as plain functions and exposes each one through a static
 * HomeViewRules method for QML. The wrappers convert QML values such as undefined, null and maps
 * to and from the C++ types.
 */
#include "features/home/presentation/home_view_rules.h"

#include "core/models/media_list_model.h"

#include <algorithm>

namespace home_view {

QString episodeLabel(const QString &mediaType, std::optional<qint64> season, std::optional<qint64> episode) {
    // Only the exact lowercase "tv" type gets a season and episode label.
    if (mediaType != QLatin1String("tv")) return QStringLiteral("Movie");
    // A missing number becomes 1: no season and episode 3 gives "S1 E3".
    return QStringLiteral("S%1 E%2").arg(season.value_or(1)).arg(episode.value_or(1));
}

QString pictureOf(const QString &backdropUrl, const QString &posterUrl) {
    if (!backdropUrl.isEmpty()) return backdropUrl;
    return posterUrl;
}

ArrowFlags arrowFlags(double offset, double maxExtent) {
    // With maxExtent 600, offset 10 gives left false and right true (10 < 580); offset 590 gives
    // left true and right false.
    return ArrowFlags{offset > 20, offset < maxExtent - 20};
}

double scrollTarget(double offset, double delta, double maxExtent) {
    // The upper bound is floored at 0 so std::clamp never gets hi below lo when maxExtent is
    // negative. For example, offset 450, delta 500 and maxExtent 600 give 600.
    return std::clamp(offset + delta, 0.0, std::max(0.0, maxExtent));
}

QString ratingLine(const QString &rating, const QString &year) { return rating + QStringLiteral(" • ") + year; }

QString typeLine(const QString &typeLabel, const QString &year) { return typeLabel + QStringLiteral(" • ") + year; }

QString heading(const QString &title) { return title.isEmpty() ? QStringLiteral("Untitled") : title; }

// A square window counts as portrait.
int mobileSideInset(double width, double height) { return width > height ? 32 : 18; }

}  // namespace home_view

namespace {

std::optional<qint64> optionalNumber(const QVariant &value) {
    // Undefined and null count as absent. A value that toLongLong cannot convert, such as a
    // non-numeric string, is absent too, so the label falls back to 1.
    if (!value.isValid() || value.isNull()) return std::nullopt;
    bool ok = false;
    const qint64 n = value.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

}  // namespace

QString HomeViewRules::episodeLabel(const QString &mediaType, const QVariant &season, const QVariant &episode) {
    return home_view::episodeLabel(mediaType, optionalNumber(season), optionalNumber(episode));
}

QString HomeViewRules::pictureOf(const QString &backdropUrl, const QString &posterUrl) {
    return home_view::pictureOf(backdropUrl, posterUrl);
}

QVariantMap HomeViewRules::arrowFlags(double offset, double maxExtent) {
    const home_view::ArrowFlags flags = home_view::arrowFlags(offset, maxExtent);
    return {{QStringLiteral("left"), flags.left}, {QStringLiteral("right"), flags.right}};
}

double HomeViewRules::scrollTarget(double offset, double delta, double maxExtent) {
    return home_view::scrollTarget(offset, delta, maxExtent);
}

QString HomeViewRules::ratingLine(const QString &rating, const QString &year) {
    return home_view::ratingLine(rating, year);
}

int HomeViewRules::mobileSideInset(double width, double height) { return home_view::mobileSideInset(width, height); }

QVariant HomeViewRules::titleId(const QVariant &item) {
    // Only a QVariant holding a MediaListModel yields an id; any other value gives undefined.
    if (item.metaType() != QMetaType::fromType<MediaListModel>()) return {};
    const qint64 id = item.value<MediaListModel>().id();
    return id != 0 ? QVariant(id) : QVariant();
}
