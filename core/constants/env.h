#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <stdexcept>

// Reading the configuration before it is loaded.
class NotInitializedError : public std::logic_error {
public:
    NotInitializedError() : std::logic_error("The configuration (.env) has not been loaded.") {}
};

// Every key the program reads from the configuration; `.env.example` lists the same keys.
enum class EnvKey {
    TmdbBaseUrl,
    TmdbImageBaseUrl,
    BackendUrl,
    ZumriUrl,
    MovieUrl,
    SubtitleUrl,
    SportsBaseUrl,
    TmdbHost,
    TmdbFingerprint,
    BackendHost,
    ServerFingerprint,
    ZumriHost,
    ZumriFingerprint,
    MovieHost,
    MovieboxFingerprint,
    SubtitleHost,
    SubtitleFingerprint,
    SportsHost,
    SportsFingerprint,
    BackendSecretKey,
    HiveKey,
};

// The key=value configuration file packaged with the application, loaded once at start-up.
// Lines: KEY=VALUE; blank lines and lines starting with '#' are skipped; an optional "export " prefix and
// matching surrounding quotes on the value are removed. Values are never logged.
class Env {
public:
    // Loads the file; a missing, unreadable or empty file raises std::runtime_error and leaves nothing loaded.
    static void load(const QString &path);
    // Loads from text (tests, packaged resources); empty text raises like an empty file.
    static void loadFromString(const QString &text);
    static bool isLoaded();
    // The value, or nullopt when the key is absent; raises NotInitializedError before loading.
    static std::optional<QString> maybeGet(EnvKey key);
    // The value, or "" when the key is absent; raises NotInitializedError before loading.
    static QString get(EnvKey key);
    // The key's name in the file.
    static QString name(EnvKey key);
    // The names of every key, in the order of EnvKey.
    static QStringList names();
    // Forgets the loaded configuration (tests).
    static void reset();

    static QHash<QString, QString> parse(const QString &text);
};
