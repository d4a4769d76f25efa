#pragma once

#include "features/media_details/presentation/episodes_face.h"
#include "features/media_details/presentation/media_details_face.h"
#include "features/media_details/presentation/quality_selector_face.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqml.h>

#include <optional>

// Opens the sheets of the title page over the window of the calling layout, each with its face made here with
// the keys it needs from the page's face. A sheet closes itself and is deleted once closed (SheetOpener::open),
// and goes with the layout that opened it. Each answers the sheet shown, or null when nothing opened.
namespace TitleSheetOpener {

// The episode chooser of the series of `details`, opened on `seasonNumber`: EpisodesDialog in a view wider than
// 900 (`viewWidth`, or the window's width when below 0), else EpisodesBottomSheet, whose episodes carry a download
// button when `offersDownload`. Its face's episodeChosen and downloadRequested say what was chosen.
QObject *openEpisodes(QObject *context, MediaDetailsFace *details, int seasonNumber, double viewWidth,
                      bool offersDownload);

// The download source sheet (QualitySelectorSheet) of the title of `details`, or of its episode when both numbers
// are set; it fetches the sources at once. Its face says when a download started and when a quality already runs.
QObject *openDownloadSources(QObject *context, MediaDetailsFace *details, std::optional<qint64> seasonNumber,
                             std::optional<qint64> episodeNumber);

// The running downloads of the title of `details` (DownloadProgressBottomSheet).
QObject *openDownloadProgress(QObject *context, MediaDetailsFace *details);

}  // namespace TitleSheetOpener

// QML access: TitleSheets.openEpisodes(view, face, season, viewWidth, offersDownload) and so on. The episode
// chooser's and the source sheet's openings answer the face of the sheet they opened (null when none), for the
// caller to follow its signals.
class TitleSheets : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit TitleSheets(QObject *parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE EpisodesFace *openEpisodes(QObject *context, MediaDetailsFace *details, int seasonNumber,
                                           double viewWidth, bool offersDownload);
    // `season` and `episode` undefined or null for a film.
    Q_INVOKABLE QualitySelectorFace *openDownloadSources(QObject *context, MediaDetailsFace *details,
                                                         const QVariant &season, const QVariant &episode);
    Q_INVOKABLE void openDownloadProgress(QObject *context, MediaDetailsFace *details);

signals:
    // Every sheet an opening showed.
    void sheetOpened(QObject *sheet);

private:
    template<typename Face>
    Face *opened(QObject *sheet);
};
