/*
 * Loads the web engine's two entry points from a separate shared library the first time either is
 * needed, and forwards calls to them. calls() opens the library once, at the file path() names
 * beside the loaded code, and caches whichever function pointers it resolves. Each public call
 * answers false when its own pointer is null.
 */
#include "features/player/presentation/web_engine_library.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QLoggingCategory>

#include <dlfcn.h>

Q_LOGGING_CATEGORY(lcWebEngineLibrary, "zentaphor.player.web.library")

namespace {

using InstallInterceptor = bool (*)(QObject *);
using AddUserScript = bool (*)(QObject *, const QString &, const QString &);

struct Calls {
    InstallInterceptor installInterceptor = nullptr;
    AddUserScript addUserScript = nullptr;
};

// The static local is initialised once, even with concurrent first calls. A failed load is not
// retried: every later call sees the same empty Calls.
const Calls &calls() {
    static const Calls loaded = [] {
        Calls found;
        // Never unloaded: the web engine it brings in stays for the process.
        auto *library = new QLibrary(WebEngineLibrary::path());
        if (!library->load()) {
            qCWarning(lcWebEngineLibrary).noquote() << "[WebEngine] The web engine calls could not be loaded:"
                                                    << library->errorString();
            return found;
        }
        found.installInterceptor =
            reinterpret_cast<InstallInterceptor>(library->resolve("zen_web_install_request_interceptor"));
        found.addUserScript = reinterpret_cast<AddUserScript>(library->resolve("zen_web_add_user_script"));
        // One pointer may still be set when the other is missing, because each public call checks
        // only its own.
        if (!found.installInterceptor || !found.addUserScript)
            qCWarning(lcWebEngineLibrary).noquote() << "[WebEngine]" << library->fileName() << "lacks its calls";
        return found;
    }();
    return loaded;
}

}  // namespace

QString WebEngineLibrary::path() {
    Dl_info info{};
    QString folder;
    // dladdr finds the shared object that holds this function's own address, so the folder is that
    // of the loaded library rather than the working directory. If it fails, folder stays empty and
    // the file name is resolved relative to the current folder.
    if (dladdr(reinterpret_cast<void *>(&WebEngineLibrary::path), &info) && info.dli_fname)
        folder = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    return QDir(folder).filePath(QStringLiteral("libAppWebEngine.so"));
}

bool WebEngineLibrary::installRequestInterceptor(QObject *profile) {
    const InstallInterceptor call = calls().installInterceptor;
    // The call short-circuits, so a null pointer is never invoked.
    return call && call(profile);
}

bool WebEngineLibrary::addUserScript(QObject *webView, const QString &name, const QString &source) {
    const AddUserScript call = calls().addUserScript;
    return call && call(webView, name, source);
}
