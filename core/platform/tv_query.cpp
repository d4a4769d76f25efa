/*
 * Finds is_tv among the process's global symbols and calls it; isTvOrFalse turns any exception,
 * the missing-symbol error included, into false.
 */
#include "core/platform/tv_query.h"

#include <dlfcn.h>

bool TvQuery::isTv() {
    using Query = bool (*)();
    void *symbol = dlsym(RTLD_DEFAULT, "is_tv");
    if (!symbol) throw PlatformError(QStringLiteral("The host program exports no television query (is_tv)."), QStringLiteral("missing"));
    return reinterpret_cast<Query>(symbol)();
}

bool TvQuery::isTvOrFalse() noexcept {
    try {
        return isTv();
    } catch (...) {
        return false;
    }
}
