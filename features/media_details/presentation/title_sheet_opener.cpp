/*
 * Builds each title-page sheet's face from the page's face and shows it through openWithFace. That
 * helper opens the QML file with SheetOpener, passes the face as the sheet's "face" property, and
 * makes the sheet the face's parent. The TitleSheetOpener functions answer the raw sheet. The
 * TitleSheets wrappers then emit sheetOpened and read the face back from the sheet, so QML can
 * follow its signals. Each face is wired (closeRequested to close, then start) only after its
 * sheet exists, so a failed opening leaves nothing running.
 */
#include "features/media_details/presentation/title_sheet_opener.h"

#include "core/models/variant_values.h"
#include "core/widgets/sheet_opener.h"
#include "features/media_details/presentation/title_downloads_face.h"

#include <QQmlEngine>
#include <QQuickWindow>

namespace {

const QString kFolder = QStringLiteral("qrc:/qt/qml/Zentaphor/features/media_details/presentation/");

// Shows `file` with `face` as its face, which it takes. The sheet goes when the layout that opened it goes, as
// a sheet declared in it would.
QObject *openWithFace(QObject *context, const QString &file, QObject *face) {
    // CppOwnership stops the QML engine from collecting the face once it is passed into the sheet;
    // its lifetime comes from setParent below.
    QQmlEngine::setObjectOwnership(face, QQmlEngine::CppOwnership);
    QObject *sheet = SheetOpener::open(context, QUrl(kFolder + file), {{QStringLiteral("face"), QVariant::fromValue(face)}});
    // Nothing else holds the face when the sheet fails to open, so it is deleted here, and a null
    // answer means the face is already gone.
    if (!sheet) {
        delete face;
        return nullptr;
    }
    face->setParent(sheet);
    // Ties the sheet to the opening layout: when the context is destroyed the sheet is queued for
    // deletion, and it takes its child face with it.
    QObject::connect(context, &QObject::destroyed, sheet, &QObject::deleteLater);
    return sheet;
}

}  // namespace

QObject *TitleSheetOpener::openEpisodes(QObject *context, MediaDetailsFace *details, int seasonNumber,
                                        double viewWidth, bool offersDownload) {
    if (!context || !details) return nullptr;
    const QQuickWindow *window = SheetOpener::windowOf(context);
    // Picks dialog or bottom sheet. A viewWidth of -1 in a 1200-wide window gives the dialog. A
    // viewWidth of 800 gives the bottom sheet whatever the window is. A negative width with no
    // window counts as 0, so it gives the bottom sheet.
    const bool dialog = (viewWidth >= 0 ? viewWidth : window ? window->width() : 0) > 900;
    const QString title = details->title().isEmpty() ? QStringLiteral("Episodes") : details->title();
    auto *face = new EpisodesFace(details, qint64(details->actionId()), seasonNumber, title,
                                  offersDownload && !dialog);
    QObject *chooser = openWithFace(
        context, dialog ? QStringLiteral("EpisodesDialog.qml") : QStringLiteral("EpisodesBottomSheet.qml"), face);
    if (!chooser) return nullptr;
    // The SIGNAL/SLOT string form resolves close() at run time on the QML sheet object.
    QObject::connect(face, SIGNAL(closeRequested()), chooser, SLOT(close()));
    // Started only after the sheet exists and the close wiring is in place, so a close request
    // raised during start reaches the chooser.
    face->start();
    return chooser;
}

QObject *TitleSheetOpener::openDownloadSources(QObject *context, MediaDetailsFace *details,
                                               std::optional<qint64> seasonNumber,
                                               std::optional<qint64> episodeNumber) {
    if (!context || !details) return nullptr;
    auto *face = new QualitySelectorFace;
    // The face gets the season and episode as QVariants made from the optionals.
    face->setItem(details->actionItem());
    face->setSeasonNumber(variant_values::variantOf(seasonNumber));
    face->setEpisodeNumber(variant_values::variantOf(episodeNumber));
    QObject *sheet = openWithFace(context, QStringLiteral("QualitySelectorSheet.qml"), face);
    if (!sheet) return nullptr;
    // The face keeps its sheet as its view, in addition to being that sheet's child.
    face->setView(sheet);
    QObject::connect(face, SIGNAL(closeRequested()), sheet, SLOT(close()));
    // Closed, or its layout gone: a fetch or a row tap that ends later does nothing more.
    SheetOpener::onSignal(sheet, SIGNAL(closed()), [face] { face->setOpen(false); }, face);
    // This second stop covers the layout going away while the sheet is still open.
    QObject::connect(context, &QObject::destroyed, face, [face] { face->setOpen(false); });
    // Marked open before start, so results of the fetch that start begins are acted on.
    face->setOpen(true);
    face->start();
    return sheet;
}

QObject *TitleSheetOpener::openDownloadProgress(QObject *context, MediaDetailsFace *details) {
    if (!context || !details) return nullptr;
    auto *face = new TitleDownloadsFace;
    face->setTitleId(qint64(details->actionId()));
    // No close wiring here: TitleDownloadsFace declares no closeRequested signal, and it needs
    // only its title id.
    return openWithFace(context, QStringLiteral("DownloadProgressBottomSheet.qml"), face);
}

template<typename Face>
Face *TitleSheets::opened(QObject *sheet) {
    if (!sheet) return nullptr;
    // Emitted before the face is read, so listeners see every opened sheet even when the cast
    // below gives null for a face of another type.
    Q_EMIT sheetOpened(sheet);
    return qobject_cast<Face *>(sheet->property("face").value<QObject *>());
}

EpisodesFace *TitleSheets::openEpisodes(QObject *context, MediaDetailsFace *details, int seasonNumber,
                                        double viewWidth, bool offersDownload) {
    return opened<EpisodesFace>(
        TitleSheetOpener::openEpisodes(context, details, seasonNumber, viewWidth, offersDownload));
}

QualitySelectorFace *TitleSheets::openDownloadSources(QObject *context, MediaDetailsFace *details,
                                                      const QVariant &season, const QVariant &episode) {
    // wholeNumber turns the QML values into optionals before the typed opener is called.
    return opened<QualitySelectorFace>(TitleSheetOpener::openDownloadSources(
        context, details, variant_values::wholeNumber(season), variant_values::wholeNumber(episode)));
}

void TitleSheets::openDownloadProgress(QObject *context, MediaDetailsFace *details) {
    // The face is not answered to QML; only sheetOpened reports this opening.
    opened<TitleDownloadsFace>(TitleSheetOpener::openDownloadProgress(context, details));
}
