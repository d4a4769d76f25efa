#include "web_view.h"

#include "engine/registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QUrl>
#include <QVariant>

#include <functional>

namespace host {

namespace {

using InstallInterceptor = bool (*)(QObject *, const std::function<bool(const QUrl &)> &);
using GuardView = bool (*)(QObject *, QString *);

struct Calls {
    InstallInterceptor installInterceptor = nullptr;
    GuardView guardView = nullptr;
    QString failure;
};

// Opened on first use, from the GUI thread; never unloaded (the web engine it brings in stays for the process).
const Calls &calls() {
    static const Calls opened = [] {
        Calls found;
        const QString path =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libAppWebEngine.so"));
        auto *library = new QLibrary(path);
        if (!library->load()) {
            found.failure = QStringLiteral("%1 could not be opened: %2").arg(path, library->errorString());
            delete library;
            return found;
        }
        found.installInterceptor =
            reinterpret_cast<InstallInterceptor>(library->resolve("zen_web_install_request_interceptor"));
        found.guardView = reinterpret_cast<GuardView>(library->resolve("zen_web_guard_view"));
        if (!found.installInterceptor || !found.guardView) {
            found = Calls{};
            found.failure = QStringLiteral("%1 lacks the web views' calls").arg(path);
        }
        return found;
    }();
    return opened;
}

}  // namespace

void prepareWebViewProcess() {
    // Web views and the video surface share OpenGL contexts: set before the application object, which then makes
    // the shared context. The web engine itself is loaded with the first web view (its QML module finds the
    // shared context there), not by every start.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

void registerWebView(engine::Registrar *registrar) { Q_UNUSED(registrar); }

bool guardWebView(QObject *view, QString *failure) {
    const Calls &found = calls();
    QString reason = found.failure;
    if (reason.isEmpty()) {
        QObject *profile = view ? view->property("profile").value<QObject *>() : nullptr;
        if (!found.installInterceptor(profile, {}))
            reason = QStringLiteral("the view has no web engine profile");
        else if (!found.guardView(view, &reason) && reason.isEmpty())
            reason = QStringLiteral("the view's page requests cannot be answered");
    }
    if (failure) *failure = reason;
    return reason.isEmpty();
}

}  // namespace host
