#pragma once

#include <QString>

#include <optional>

class QObject;

// The web player's calls into the web engine's C++ API, which live in libAppWebEngine.so beside libApp.so: the
// library (and with it the web engine's) is opened the first time one of them is called. Each call answers
// false, with a warning, when the library cannot be opened.
class WebEngineLibrary {
public:
    // Installs the web player's ad request interceptor on a QQuickWebEngineProfile.
    static bool installRequestInterceptor(QObject *profile);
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
