/*
 * Opens a companion shared library lazily, resolves three entry points from it and forwards the
 * web views' calls to them. calls() loads the library once and caches the outcome, failed or not,
 * in loaded(). available() and failure() read that cached outcome, and setPathForTesting clears it
 * so the next call loads again. A Calls value holds either all three functions and an empty
 * failure, or none of them and a reason.
 */
#include "core/platform/web_engine_library.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QLoggingCategory>
#include <QUrl>

#include <dlfcn.h>

Q_LOGGING_CATEGORY(lcWebEngineLibrary, "zentaphor.web.library")

namespace {

using InstallInterceptor = bool (*)(QObject *, const std::function<bool(const QUrl &)> &);
using GuardView = bool (*)(QObject *, QString *);
using AddUserScript = bool (*)(QObject *, const QString &, const QString &, int);

struct Calls {
    InstallInterceptor installInterceptor = nullptr;
    GuardView guardView = nullptr;
    AddUserScript addUserScript = nullptr;
    QString failure;
};

std::optional<QString> &testPath() {
    static std::optional<QString> path;
    return path;
}

// On failure the QLibrary is deleted and only failure is set. On success it is kept, so the
// resolved function pointers stay valid.
Calls load(const QString &path) {
    Calls found;
    // Never unloaded: the web engine it brings in stays for the process.
    auto *library = new QLibrary(path);
    if (!library->load()) {
        found.failure = QStringLiteral("%1 could not be opened: %2").arg(path, library->errorString());
        delete library;
        qCWarning(lcWebEngineLibrary).noquote() << "[WebEngine]" << found.failure;
        return found;
    }
    found.installInterceptor =
        reinterpret_cast<InstallInterceptor>(library->resolve("zen_web_install_request_interceptor"));
    found.guardView = reinterpret_cast<GuardView>(library->resolve("zen_web_guard_view"));
    found.addUserScript = reinterpret_cast<AddUserScript>(library->resolve("zen_web_add_user_script"));
    // If any one symbol is absent, all three are reset to null, so no call is ever made into a
    // library that matches only in part.
    if (!found.installInterceptor || !found.guardView || !found.addUserScript) {
        found = Calls{};
        found.failure = QStringLiteral("%1 lacks the web views' calls").arg(library->fileName());
        qCWarning(lcWebEngineLibrary).noquote() << "[WebEngine]" << found.failure;
    }
    return found;
}

// Opened on first use, from the GUI thread.
std::optional<Calls> &loaded() {
    static std::optional<Calls> calls;
    return calls;
}

const Calls &calls() {
    std::optional<Calls> &current = loaded();
    // A test path, when set, wins over the file found by path(). The result, a failure included,
    // is not retried until setPathForTesting resets it.
    if (!current) current = load(testPath().value_or(WebEngineLibrary::path()));
    return *current;
}

}  // namespace

QString WebEngineLibrary::path() {
    Dl_info info{};
    QString folder;
    // dladdr maps this function's own address to the file of the shared object holding it, e.g.
    // /opt/app/lib/libApp.so gives the folder /opt/app/lib. If dladdr fails, folder stays empty
    // and the file name is joined to a relative directory.
    if (dladdr(reinterpret_cast<void *>(&WebEngineLibrary::path), &info) && info.dli_fname)
        folder = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    return QDir(folder).filePath(QStringLiteral("libAppWebEngine.so"));
}

bool WebEngineLibrary::available() { return calls().failure.isEmpty(); }

QString WebEngineLibrary::failure() { return calls().failure; }

void WebEngineLibrary::setPathForTesting(std::optional<QString> path) {
    testPath() = std::move(path);
    loaded().reset();
}

bool WebEngineLibrary::installRequestInterceptor(QObject *profile,
                                                 const std::function<bool(const QUrl &)> &alsoBlocked) {
    const InstallInterceptor call = calls().installInterceptor;
    // While the library is unusable, call is null and the answer is false without profile being
    // touched.
    return call && call(profile, alsoBlocked);
}

bool WebEngineLibrary::guardView(QObject *webView) {
    const GuardView call = calls().guardView;
    if (!call) return false;
    QString failure;
    // The library fills failure only when it refuses the view; that reason is logged and false is
    // returned.
    if (call(webView, &failure)) return true;
    qCWarning(lcWebEngineLibrary).noquote() << "[WebEngine] The web view's page requests cannot be answered:"
                                            << failure;
    return false;
}

bool WebEngineLibrary::addUserScript(QObject *webView, const QString &name, const QString &source, int world) {
    const AddUserScript call = calls().addUserScript;
    return call && call(webView, name, source, world);
}
