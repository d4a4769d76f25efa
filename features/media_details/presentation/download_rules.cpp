/*
 * Implements the title page's download rules as free functions over plain rows and sources,
 * keeping no state. Running downloads are matched to a title by the prefix of their key. Sources
 * are grouped by provider label, with "Default" standing for an empty provider.
 */
#include "features/media_details/presentation/download_rules.h"

#include <QUrl>

#include <cmath>

namespace media_details_downloads {

bool belongsTo(const QString &key, qint64 titleId) {
    return key.startsWith(QString::number(titleId) + QLatin1Char('_'));
}

QList<RunningRow> titleRows(const QList<RunningRow> &running, qint64 titleId) {
    QList<RunningRow> rows;
    for (const RunningRow &row : running)
        if (belongsTo(row.key, titleId)) rows.append(row);
    return rows;
}

bool isDownloading(const QList<RunningRow> &running, qint64 titleId) {
    for (const RunningRow &row : running)
        if (belongsTo(row.key, titleId)) return true;
    return false;
}

double averageProgress(const QList<RunningRow> &running, qint64 titleId) {
    double sum = 0;
    int count = 0;
    for (const RunningRow &row : running) {
        if (!belongsTo(row.key, titleId)) continue;
        sum += row.progress;
        ++count;
    }
    // With no matching rows the result is 0 instead of a division by zero; rows of 0.2 and 0.6
    // give 0.4.
    return count == 0 ? 0 : sum / count;
}

QString providerLabel(const MovieBoxSource &source) {
    return source.provider.isEmpty() ? QStringLiteral("Default") : source.provider;
}

QString qualityLabel(const MovieBoxSource &source) {
    return source.quality.isEmpty() ? QStringLiteral("Default") : source.quality;
}

QStringList providerTabs(const QList<MovieBoxSource> &sources) {
    QStringList tabs;
    for (const MovieBoxSource &source : sources) {
        const QString label = providerLabel(source);
        // The contains check keeps first-appearance order, and two providers with empty names both
        // map to "Default" and yield one tab.
        if (!tabs.contains(label)) tabs.append(label);
    }
    return tabs;
}

QList<MovieBoxSource> sourcesOf(const QList<MovieBoxSource> &sources, const QString &label) {
    QList<MovieBoxSource> out;
    for (const MovieBoxSource &source : sources)
        if (providerLabel(source) == label) out.append(source);
    return out;
}

QString formatLine(const MovieBoxSource &source) {
    // Only the format is upper-cased; the quality is shown as given, not through qualityLabel.
    return QStringLiteral("Format: ") + source.format.toUpper() + QStringLiteral(" • Quality: ") + source.quality;
}

bool isOfferable(const MovieBoxSource &source) {
    // StrictMode leaves malformed addresses invalid instead of correcting them, so they fail the
    // isValid test. The scheme is lower-cased first, so "HTTPS" passes too.
    const QUrl url(source.url, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

QList<MovieBoxSource> offerable(const QList<MovieBoxSource> &sources) {
    QList<MovieBoxSource> out;
    for (const MovieBoxSource &source : sources)
        if (isOfferable(source)) out.append(source);
    return out;
}

QString downloadTitle(const QString &title, bool isSeries, std::optional<int> season, std::optional<int> episode) {
    const QString name = title.isEmpty() ? QStringLiteral("Untitled") : title;
    // Both numbers are needed: ("Show", true, 2, 5) gives "Show (S2 E5)", and a series with only a
    // season gives the plain title.
    if (isSeries && season && episode)
        return name + QStringLiteral(" (S%1 E%2)").arg(*season).arg(*episode);
    return name;
}

// For example, 0.29 gives 29 and 0.999 gives 99. Progress above 1 is not clamped, so 1.5 gives
// 150.
int percentage(double progress) {
    if (!(progress > 0)) return 0;  // negative, zero or not a number
    // A small allowance keeps fractions such as 0.29 (28.999… in binary) at their written percentage.
    return int(std::floor(progress * 100 + 1e-9));
}

DownloadTap downloadTap(bool downloading, bool isSeries, bool seriesLoaded, bool hasSeasons,
                        const QList<int> &numberedSeasons) {
    // The order of checks matters. A running download always opens the progress sheet, even for a
    // series not yet loaded, and a film goes straight to the sources. A series opens the chooser
    // on its first numbered season, so [1, 2] gives season 1, and a loaded series with only
    // unnumbered seasons gives Nothing.
    if (downloading) return {DownloadTap::Kind::ProgressSheet, std::nullopt};
    if (!isSeries) return {DownloadTap::Kind::SourceSheet, std::nullopt};
    if (!seriesLoaded || !hasSeasons) return {DownloadTap::Kind::StillLoading, std::nullopt};
    if (numberedSeasons.isEmpty()) return {DownloadTap::Kind::Nothing, std::nullopt};
    return {DownloadTap::Kind::EpisodesChooser, numberedSeasons.first()};
}

}  // namespace media_details_downloads
