#pragma once

#include "features/moviebox_player/data/moviebox_source.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The rules of the title page's downloads (download button, source sheet, progress sheet), kept out of QML so
// they can be table-tested. The running downloads come as (key, title, progress) rows in the holder's order.
namespace media_details_downloads {

struct RunningRow {
    QString key;
    QString title;
    double progress = 0;
};

// Whether a download key belongs to the title: it begins with the id followed by "_" (12 never matches 123).
bool belongsTo(const QString &key, qint64 titleId);

// The title's running downloads, in the given order.
QList<RunningRow> titleRows(const QList<RunningRow> &running, qint64 titleId);
bool isDownloading(const QList<RunningRow> &running, qint64 titleId);
// The average progress of the title's running downloads; 0 when there are none.
double averageProgress(const QList<RunningRow> &running, qint64 titleId);

// A source's provider label and quality label: its own text, or "Default" when empty.
QString providerLabel(const MovieBoxSource &source);
QString qualityLabel(const MovieBoxSource &source);
// The provider labels, each once, in the order of their first appearance.
QStringList providerTabs(const QList<MovieBoxSource> &sources);
// The sources of the provider label, in the given order.
QList<MovieBoxSource> sourcesOf(const QList<MovieBoxSource> &sources, const QString &providerLabel);
// "Format: MP4 • Quality: 720p" (the raw quality, possibly empty).
QString formatLine(const MovieBoxSource &source);
// Only sources whose address is http(s) with a host are offered.
bool isOfferable(const MovieBoxSource &source);
QList<MovieBoxSource> offerable(const QList<MovieBoxSource> &sources);

// The download's title: "Title (S2 E5)" for an episode of a series, else the title; "Untitled" when empty.
QString downloadTitle(const QString &title, bool isSeries, std::optional<int> season, std::optional<int> episode);

// The whole percentage of a progress fraction: the fraction cut off, 0 for a negative progress.
int percentage(double progress);

// What a tap on the page's download button does.
struct DownloadTap {
    enum class Kind { ProgressSheet, SourceSheet, EpisodesChooser, Nothing, StillLoading };
    Kind kind = Kind::Nothing;
    std::optional<int> season;  // the chooser's season
};
// `numberedSeasons` is empty unless the series is loaded; `hasSeasons` tells whether the loaded series has any
// season at all (numbered or not).
DownloadTap downloadTap(bool downloading, bool isSeries, bool seriesLoaded, bool hasSeasons,
                        const QList<int> &numberedSeasons);

}  // namespace media_details_downloads
