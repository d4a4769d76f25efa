/*
 * Opens the source chooser from a calling view. It asks whether the host is a television, or uses
 * a test override, then builds a ServerSelectorFace carrying the title, season, episode and
 * layout. It opens the matching QML file through SheetOpener, then parents, wires and starts the
 * face. The QML singleton ServerSelector converts QML season and episode values, forwards them to
 * that function, and reports the request and any opened chooser.
 */
#include "features/player/presentation/server_selector_helper.h"

#include "core/models/variant_values.h"
#include "core/platform/tv_query.h"
#include "core/widgets/sheet_opener.h"
#include "features/player/presentation/server_selector_face.h"

#include <QPointer>
#include <QQmlEngine>

namespace {

// An empty function means the host's real television query is used.
std::function<bool()> &televisionOverride() {
    static std::function<bool()> answer;
    return answer;
}

}  // namespace

void ServerSelectorHelper::setTelevisionForTesting(std::function<bool()> answer) {
    televisionOverride() = std::move(answer);
}

QObject *ServerSelectorHelper::open(QObject *context, const MediaListModel &item, std::optional<qint64> seasonNumber,
                                   std::optional<qint64> episodeNumber) {
    if (!context) return nullptr;
    // The guard lets the code tell whether the view was destroyed during the television query,
    // which the raw pointer could not show.
    QPointer<QObject> view(context);
    // 1. The television query; a platform failure counts as no.
    const bool television = televisionOverride() ? televisionOverride()() : TvQuery::isTvOrFalse();
    // 2. Nothing more once the calling view is gone. (3. A light haptic tap: nothing on this platform.)
    if (!view) return nullptr;
    // 4./5. The dialog on a television, the sheet elsewhere, with its face made here.
    auto *face = new ServerSelectorFace;
    // C++ ownership stops the QML engine from collecting the face it receives as a property. The
    // face's lifetime comes from the parent set below, or from the delete when opening fails.
    QQmlEngine::setObjectOwnership(face, QQmlEngine::CppOwnership);
    face->setItem(item);
    face->setSeasonNumber(variant_values::variantOf(seasonNumber));
    face->setEpisodeNumber(variant_values::variantOf(episodeNumber));
    face->setTelevision(television);
    const QString folder = QStringLiteral("qrc:/qt/qml/Zentaphor/features/player/presentation/");
    QObject *chooser =
        SheetOpener::open(context,
                          QUrl(folder + (television ? QStringLiteral("TvServerSelectorDialog.qml")
                                                    : QStringLiteral("ServerSelectorBottomSheet.qml"))),
                          {{QStringLiteral("face"), QVariant::fromValue(static_cast<QObject *>(face))}});
    // The face has no parent yet, so it is deleted here when SheetOpener answers null.
    if (!chooser) {
        delete face;
        return nullptr;
    }
    // Parenting makes the face die with the chooser. setView must come before start(), because
    // start() reads context(), which uses m_view.
    face->setParent(chooser);
    face->setView(chooser);
    // A string-based connection, because close() is resolved on the QML chooser object at run
    // time.
    QObject::connect(face, SIGNAL(closeRequested()), chooser, SLOT(close()));
    face->start();
    return chooser;
}

// openRequested fires on every call, even when nothing opened because the context was null or the
// view was gone; chooserOpened fires only when a chooser exists.
void ServerSelector::open(QObject *context, const MediaListModel &item, const QVariant &season,
                          const QVariant &episode) {
    QObject *chooser = ServerSelectorHelper::open(context, item, variant_values::wholeNumber(season),
                                                  variant_values::wholeNumber(episode));
    Q_EMIT openRequested(item, season, episode);
    if (chooser) Q_EMIT chooserOpened(chooser);
}
