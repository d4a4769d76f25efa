#pragma once

#include "platform_error.h"

// The host's television query, found by name among the running program's symbols.
class TvQuery {
public:
    // Raises PlatformError when the program exports no query.
    static bool isTv();
    // The answer, counting a platform failure as false.
    static bool isTvOrFalse() noexcept;
};
