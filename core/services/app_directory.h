#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <stdexcept>

// Reading AppDirectory before AppDirectory::init has completed.
class AppDirectoryNotInitializedError : public std::logic_error {
public:
    AppDirectoryNotInitializedError() : std::logic_error("AppDirectory has not been initialised.") {}
};

// The two standard directories, recorded once at start-up so later code need not ask the platform again.
class AppDirectory {
public:
    // Records the temporary directory, then the cache directory. Raises PlatformError when either is missing;
    // nothing is recorded then.
    static QCoro::Task<void> init();
    static QString tempPath();
    static QString cachePath();

    static void resetForTesting();
};
