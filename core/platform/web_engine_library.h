#pragma once

#include <QString>

#include <functional>
#include <optional>

class QObject;
class QUrl;

// App's web views' calls into the web engine's C++ API (the defences every web view shares), which live in
// libAppWebEngine.so beside libApp.so: the library (and with it the web engine's) is opened the first time one of
// them is called. Each call answers false, with a warning, when the library cannot be opened.
class WebEngineLibrary {
public:
    // Installs the request rule of every web view on a QQuickWebEngineProfile (qrc: and a frame's navigation to
    // anything but http(s) blocked), with `alsoBlocked` as the profile's own addition; once per profile.
    static bool installRequestInterceptor(QObject *profile, const std::function<bool(const QUrl &)> &alsoBlocked = {});
    // Answers every request of a WebEngineView's pages from now on, with nothing shown.
    static bool guardView(QObject *webView);
    // Adds a script to a web view's user scripts: at document creation, in the given script world, in every frame.
    static bool addUserScript(QObject *webView, const QString &name, const QString &source, int world);

    // Opens the library unless it is open: false when it cannot be opened or lacks its calls.
    static bool available();
    // Why it cannot be used (its file and the loader's reason); empty when it can. Opens it as available() does.
    static QString failure();

    // The library's file: libAppWebEngine.so in the folder of the library this code was loaded from.
    static QString path();
    // Opens `path` instead (none: the file beside App again); what was opened before is forgotten.
    static void setPathForTesting(std::optional<QString> path);
};
