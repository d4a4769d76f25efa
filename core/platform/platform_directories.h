#pragma once

#include <QString>

// The application's standard directories on this desktop, each a private "Zentaphor" folder (mode 0700),
// created when first asked for. None is the user's own Documents folder or the shared temporary folder.
// Each follows the XDG variables of the moment, so tests point them elsewhere by setting XDG_* or HOME.
// A directory that cannot be determined or created raises PlatformError.
class PlatformDirectories {
public:
    // Where the application's own records live (XDG data home/Zentaphor); the box store's home.
    static QString documentsPath();
    // Application support (the same private data folder).
    static QString applicationSupportPath();
    // Private temporary files (the per-user runtime folder, XDG_RUNTIME_DIR or Qt's private fallback,
    // then "Zentaphor").
    static QString temporaryPath();
    // Caches (XDG cache home/Zentaphor).
    static QString cachePath();
};
