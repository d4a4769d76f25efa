#pragma once

#include <QObject>
#include <QUrl>
#include <QVariantMap>

#include <functional>

class QQuickWindow;

// The one way a sheet or dialog is opened from code: made from its file over the window of the calling view,
// opened, and deleted once closed.
namespace SheetOpener {

// `context` is the calling view (an item of a window, or a window); `properties` are set before the sheet
// completes, with `parent` the window's content item. Answers the open sheet, or null when `context` has no
// window or engine, or the file fails to load.
QObject *open(QObject *context, const QUrl &source, QVariantMap properties);

// The window showing `context` (an item, or a window), or that of its first ancestor shown in one; null when none.
QQuickWindow *windowOf(QObject *context);

// Runs `callback` each time `sheet` emits `signal` (a SIGNAL() of no arguments, as declared in QML), for as long
// as `owner` lives.
void onSignal(QObject *sheet, const char *signal, std::function<void()> callback, QObject *owner);

}  // namespace SheetOpener
