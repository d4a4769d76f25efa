#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace engine {
class Registrar;
}

namespace host {

// The main window's service: geometry, minimum size, frame style, states (full screen, maximised, minimised),
// always-on-top, task-bar presence, focus, system move and resize, and the window's events.
void registerWindowManager(engine::Registrar *registrar);

// One screen as centring sees it: its whole area and the part not taken by panels and docks.
struct ScreenArea {
    QRect geometry;
    QRect available;
};

// Top-left corner for a window frame of `frameSize` centred in the available area of the screen that holds
// `pointer` (the screen at `primary` when none holds it). A frame larger than that area keeps its top-left
// corner inside the area, so the top edge stays reachable. Answers `fallback` when there is no screen.
QPoint centredFramePosition(const QList<ScreenArea> &screens, qsizetype primary, const QPoint &pointer,
                            const QSize &frameSize, const QPoint &fallback);

}  // namespace host
