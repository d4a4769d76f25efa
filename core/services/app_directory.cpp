/*
 * Keeps the temporary and cache paths in a function-local optional. init() fills it in one
 * assignment after both platform lookups have returned. tempPath and cachePath throw until then,
 * and resetForTesting empties the optional again.
 */
#include "core/services/app_directory.h"

#include "core/platform/platform_directories.h"

#include <optional>

namespace {

struct Paths {
    QString temp;
    QString cache;
};

std::optional<Paths> &paths() {
    static std::optional<Paths> p;
    return p;
}

}  // namespace

QCoro::Task<void> AppDirectory::init() {
    Paths p;
    p.temp = PlatformDirectories::temporaryPath();
    p.cache = PlatformDirectories::cachePath();
    paths() = p;
    co_return;
}

QString AppDirectory::tempPath() {
    if (!paths()) throw AppDirectoryNotInitializedError();
    return paths()->temp;
}

QString AppDirectory::cachePath() {
    if (!paths()) throw AppDirectoryNotInitializedError();
    return paths()->cache;
}

void AppDirectory::resetForTesting() { paths().reset(); }
