/*
 * Loads libmpv at run time with dlopen and keeps the one handle in a process-wide pointer, which
 * isInitialized and symbol read. symbol resolves nothing until ensureInitialized succeeds. Each
 * failed check closes what it opened, then logs and throws through fail. So the pointer is set
 * only once the library has loaded and its major client API version matches the headers'.
 */
#include "core/platform/media_engine.h"

#include <QLoggingCategory>

#include <mpv/client.h>

#include <dlfcn.h>

Q_LOGGING_CATEGORY(lcMediaEngine, "zentaphor.platform.media_engine")

namespace {

void *g_handle = nullptr;

constexpr unsigned long kMajor = MPV_CLIENT_API_VERSION >> 16;

[[noreturn]] void fail(const QString &message) {
    qCCritical(lcMediaEngine).noquote() << "[MediaEngine]" << message;
    throw MediaEngineError(message);
}

}  // namespace

void MediaEngine::ensureInitialized(const QString &library) {
    if (g_handle) return;
    const QByteArray name = library.toLocal8Bit();
    // Clears any stale loader error, so the dlerror below reports this dlopen.
    dlerror();
    void *handle = dlopen(name.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char *reason = dlerror();
        fail(QStringLiteral("The media engine libmpv (%1) could not be loaded: %2. Install libmpv %3.")
                 .arg(library, QString::fromLocal8Bit(reason ? reason : "unknown error"))
                 .arg(kMajor));
    }
    using VersionFunction = unsigned long (*)();
    const auto version = reinterpret_cast<VersionFunction>(dlsym(handle, "mpv_client_api_version"));
    if (!version) {
        dlclose(handle);
        fail(QStringLiteral("The media engine %1 is not libmpv: it has no mpv_client_api_version.").arg(library));
    }
    const unsigned long found = version();
    // The version packs the major in the high 16 bits and the minor in the low: (2 << 16) | 3
    // reads as 2.3 and passes only when kMajor is 2.
    if ((found >> 16) != kMajor) {
        dlclose(handle);
        fail(QStringLiteral("The media engine %1 offers libmpv client API %2.%3; this program needs %4.x.")
                 .arg(library)
                 .arg(found >> 16)
                 .arg(found & 0xFFFF)
                 .arg(kMajor));
    }
    g_handle = handle;
}

bool MediaEngine::isInitialized() { return g_handle != nullptr; }

void *MediaEngine::symbol(const char *name) { return g_handle ? dlsym(g_handle, name) : nullptr; }

void MediaEngine::resetForTesting() { g_handle = nullptr; }
