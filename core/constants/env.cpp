/*
 * Holds the parsed configuration in a file-scope optional. load reads a file and hands its text to
 * loadFromString, which parses it into a name-to-value map. Readers look values up by the EnvKey's
 * name, and an empty optional makes maybeGet throw. A failed load clears the map, even after an
 * earlier successful load.
 */
#include "core/constants/env.h"

#include <QFile>

namespace {

std::optional<QHash<QString, QString>> g_values;

// In the order of EnvKey.
constexpr std::array kNames{
    "TMDB_BASE_URL",  "TMDB_IMAGE_BASE_URL", "BACKEND_URL",        "ZUMRI_URL",          "MOVIE_URL",
    "SUBTITLE_URL",   "SPORTS_BASE_URL",     "TMDB_HOST",          "TMDB_FINGERPRINT",   "BACKEND_HOST",
    "SERVER_FINGERPRINT", "ZUMRI_HOST",      "ZUMRI_FINGERPRINT",  "MOVIE_HOST",         "MOVIEBOX_FINGERPRINT",
    "SUBTITLE_HOST",  "SUBTITLE_FINGERPRINT", "SPORTS_HOST",       "SPORTS_FINGERPRINT", "BACKEND_SECRET_KEY",
    "HIVE_KEY",
};
// Adding an EnvKey without a name here fails to compile, which keeps name() indexing in range as
// long as HiveKey stays last.
static_assert(kNames.size() == std::size_t(EnvKey::HiveKey) + 1, "one name per key");

}  // namespace

QString Env::name(EnvKey key) { return QString::fromLatin1(kNames[std::size_t(key)]); }

QStringList Env::names() {
    QStringList out;
    for (const char *n : kNames) out.append(QString::fromLatin1(n));
    return out;
}

QHash<QString, QString> Env::parse(const QString &text) {
    QHash<QString, QString> out;
    const auto lines = text.split(QLatin1Char('\n'));
    // Lines are split on '\n' only, and trimming also drops the '\r' of CRLF line ends.
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        if (line.startsWith(QLatin1String("export "))) line = line.mid(7).trimmed();
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Skips lines with no '=' or with '=' first. For example, A = "x y" gives key A and value
        // x y.
        if (eq <= 0) continue;
        const QString key = line.left(eq).trimmed();
        QString value = line.mid(eq + 1).trimmed();
        if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
            value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        // A repeated key keeps its last value.
        if (!key.isEmpty()) out.insert(key, value);
    }
    return out;
}

void Env::load(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        g_values.reset();
        throw std::runtime_error(QStringLiteral("The configuration file %1 could not be read.").arg(path).toStdString());
    }
    loadFromString(QString::fromUtf8(file.readAll()));
}

void Env::loadFromString(const QString &text) {
    if (text.trimmed().isEmpty()) {
        g_values.reset();
        throw std::runtime_error("The configuration file is empty.");
    }
    g_values = parse(text);
}

bool Env::isLoaded() { return g_values.has_value(); }

std::optional<QString> Env::maybeGet(EnvKey key) {
    if (!g_values) throw NotInitializedError();
    const auto it = g_values->constFind(name(key));
    if (it == g_values->constEnd()) return std::nullopt;
    return it.value();
}

QString Env::get(EnvKey key) { return maybeGet(key).value_or(QString()); }

void Env::reset() { g_values.reset(); }
