#pragma once

#include <QString>

class QObject;

// The web player's calls into the web engine's C++ API, which live in libAppWebEngine.so beside libApp.so: the
// library (and with it the web engine's) is opened the first time one of them is called. Each call answers
// false, with a warning, when the library cannot be opened.
class WebEngineLibrary {
public:
    // Installs the web player's ad request interceptor on a QQuickWebEngineProfile.
    static bool installRequestInterceptor(QObject *profile);
    // Adds a script to a web view's user scripts: at document creation, in the page's own world, in every frame.
    static bool addUserScript(QObject *webView, const QString &name, const QString &source);

    // The library's file: libAppWebEngine.so in the folder of the library this code was loaded from.
    static QString path();
};
