#pragma once

#include <QString>

#include <stdexcept>

// libmpv is missing, or is not a build of the client API this program was written for.
class MediaEngineError : public std::runtime_error {
public:
    explicit MediaEngineError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The playback engine, libmpv, opened by name at start-up (the players resolve its functions from here).
class MediaEngine {
public:
    static constexpr const char *kLibraryName = "libmpv.so.2";

    // Opens the library once per process; later calls return at once. A library that cannot be opened, or
    // whose client API has another major version than the headers this program was built with, is closed
    // again and raises MediaEngineError with the explanation (which is also logged). A failure is not kept:
    // a later call tries again.
    static void ensureInitialized(const QString &library = QString::fromLatin1(kLibraryName));
    static bool isInitialized();
    // A function of the opened library; nullptr before ensureInitialized() or when it has none of that name.
    static void *symbol(const char *name);

    // Forgets the opened library (tests); it stays loaded.
    static void resetForTesting();
};
