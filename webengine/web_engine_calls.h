#pragma once

// The calls of libAppWebEngine, the only code of the program that uses the web engine's C++ API: the defences every
// web view of the program shares (web_view_guard.h). App opens the library the first time a web view needs one of
// them (WebEngineLibrary), and so does the host's in-app view, so that a start that shows no web page never maps
// the web engine's libraries. The names are looked up by both; keep them in step.

#include <functional>

class QObject;
class QString;
class QUrl;

extern "C" {
// Installs the request rule on `profile` (a QQuickWebEngineProfile), with `alsoBlocked` (may be empty) as the
// profile's own addition. False when `profile` is not a web engine profile.
bool zen_web_install_request_interceptor(QObject *profile, const std::function<bool(const QUrl &)> &alsoBlocked);
// Answers every request of the pages of `webView` (a WebEngineView) from now on. False, with the reason in
// `failure`, when it cannot.
bool zen_web_guard_view(QObject *webView, QString *failure);
// Adds a script to a web view's user scripts: run at document creation, in script world `world`
// (QWebEngineScript's world id), in every frame. False when `webView` has no user scripts.
bool zen_web_add_user_script(QObject *webView, const QString &name, const QString &source, int world);
}
