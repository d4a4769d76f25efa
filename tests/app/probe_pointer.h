// The process tests share one X display: other programs' windows come and go over its pointer, which sends the
// probed program enter, leave and move events of a pointer nobody holds. Between a probe's press and its release
// they cancel the tap. A probe drops them, so the window sees only the pointer the probe moves (its events are
// sent, not spontaneous).
#pragma once

#include <QEvent>
#include <QObject>

inline bool fromTheDisplaysPointer(const QObject *watched, const QEvent *event) {
    if (!event->spontaneous() || !watched->isWindowType()) return false;
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    case QEvent::HoverMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        return true;
    default:
        return false;
    }
}
