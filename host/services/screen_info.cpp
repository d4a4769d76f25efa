/*
 * Serves the screen_info channel from Qt's screen list. getAllDisplays maps every screen,
 * getPrimaryDisplay maps only the primary one, and getCursorScreenPoint gives the pointer's global
 * position; other methods answer not-implemented. Each display's id is its index in
 * QGuiApplication::screens() read at call time, so ids can shift when screens are added or
 * removed.
 */
#include "screen_info.h"

#include "engine/registry.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

using engine::Value;
using engine::ValueList;
using engine::ValueMap;

namespace host {

namespace {

ValueMap pointMap(const QPoint &p) { return {{"x", p.x()}, {"y", p.y()}}; }
ValueMap sizeMap(const QSize &s) { return {{"width", s.width()}, {"height", s.height()}}; }

// Logical pixels; the id is the screen's place in the list, the name its output name (no serial numbers).
ValueMap displayMap(const QScreen *screen, qsizetype index) {
    const QRect g = screen->geometry();
    // The available area leaves out space the desktop reserves, such as panels; it becomes
    // visiblePosition and visibleSize.
    const QRect a = screen->availableGeometry();
    return {{"id", QString::number(index)},
            {"name", screen->name()},
            {"position", pointMap(g.topLeft())},
            {"size", sizeMap(g.size())},
            {"visiblePosition", pointMap(a.topLeft())},
            {"visibleSize", sizeMap(a.size())},
            {"scaleFactor", screen->devicePixelRatio()}};
}

}  // namespace

void registerScreenInfo(engine::Registrar *registrar) {
    registrar->messenger()->setMethodHandler(
        QStringLiteral("zentaphor/screen_info"), [](const engine::MethodCall &call, engine::MethodResultPtr result) {
            const QList<QScreen *> screens = QGuiApplication::screens();
            if (call.method == QLatin1String("getAllDisplays")) {
                ValueList displays;
                for (qsizetype i = 0; i < screens.size(); ++i) displays.append(displayMap(screens[i], i));
                result->success(ValueMap{{"displays", displays}});
            } else if (call.method == QLatin1String("getPrimaryDisplay")) {
                QScreen *primary = QGuiApplication::primaryScreen();
                if (!primary)
                    return result->error(QStringLiteral("no-screen"), QStringLiteral("There is no screen."));
                // Looking up the primary screen's index in the same list gives it the id
                // getAllDisplays would report.
                result->success(displayMap(primary, screens.indexOf(primary)));
            } else if (call.method == QLatin1String("getCursorScreenPoint")) {
                // QCursor::pos is in global coordinates, not relative to any window.
                result->success(pointMap(QCursor::pos()));
            } else {
                result->notImplemented();
            }
        });
}

}  // namespace host
