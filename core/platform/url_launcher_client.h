#pragma once

#include <QString>

#include <QCoroTask>

// App side of the host's URL opener. Only http(s) addresses with a host and mailto addresses are opened.
class UrlLauncherClient {
public:
    static constexpr const char *kChannel = "zentaphor/url_launcher";

    enum class Mode {
        External,      // the desktop's handler for the address
        InAppWebView,  // a web view window of the application (http and https only)
    };

    // Whether the opener would take the address.
    static QCoro::Task<bool> canLaunch(QString url);
    // External: whether the desktop took the address. InAppWebView: completes with true once the user has
    // closed the web view. Raises PlatformError with code "unsupported-scheme" or "invalid-url" for an
    // address the opener refuses.
    static QCoro::Task<bool> launch(QString url, Mode mode = Mode::External);
    // Closes the in-app web view, if one is open; its launch then completes.
    static QCoro::Task<void> closeInAppWebView();
};
