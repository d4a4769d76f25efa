#pragma once

// The calls of libAppWebEngine, the only code of the application that uses the web engine's C++ API. App opens
// the library the first time a web player needs one of them (WebEngineLibrary), so that a start that shows no web
// page never maps the web engine's libraries. The names are looked up by App; keep them in step with it.

class QObject;
class QString;

extern "C" {
// Installs the web player's ad request interceptor on `profile` (a QQuickWebEngineProfile), made with the ad
// domains known now. False when `profile` is not a web engine profile.
bool zen_web_install_request_interceptor(QObject *profile);
// Adds a script to a web view's user scripts: run at document creation, in script world `world`
// (QWebEngineScript's world id), in every frame. False when `webView` has no user scripts.
bool zen_web_add_user_script(QObject *webView, const QString &name, const QString &source, int world);
}
