/*
 * Tests Env, which parses dotenv-style text into key/value pairs and answers reads by EnvKey. The
 * fixture resets Env around each test and writes files into a temporary directory, so load reads a
 * real .env path. The tests fix when reading throws (nothing loaded), when loading fails and drops
 * what was there (missing, empty, whitespace-only or folder path), how each kind of line is
 * parsed, and that a later load replaces every value. A last test compares the source tree's
 * .env.example with Env::names.
 */
#include "core/constants/env.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

namespace {

class EnvLoader : public ::testing::Test {
protected:
    void SetUp() override { Env::reset(); }
    void TearDown() override { Env::reset(); }

    // Each call truncates the same .env file in the temporary directory, so it replaces earlier
    // content; the QFile is closed, and so flushed, when f is destroyed at return.
    QString writeFile(const QByteArray &content) {
        const QString path = dir.filePath(QStringLiteral(".env"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        return path;
    }

    QTemporaryDir dir;
};

TEST_F(EnvLoader, ReadingBeforeLoadingRaises) {
    EXPECT_THROW(Env::get(EnvKey::TmdbBaseUrl), NotInitializedError);
    EXPECT_THROW(Env::maybeGet(EnvKey::TmdbBaseUrl), NotInitializedError);
    EXPECT_FALSE(Env::isLoaded());
}

TEST_F(EnvLoader, MissingOrEmptyFileRaisesAndLeavesNothingLoaded) {
    // Blank, whitespace-only and lone CRLF content all count as empty.
    const QByteArray empties[] = {"", "   \n\n\t\n", "\r\n"};
    for (const QByteArray &content : empties) {
        SCOPED_TRACE(content.toStdString());
        // A valid configuration is loaded first, so each case shows that a failed load also drops
        // the earlier one instead of keeping it.
        Env::loadFromString(QStringLiteral("HIVE_KEY=1"));
        EXPECT_THROW(Env::load(writeFile(content)), std::runtime_error);
        EXPECT_FALSE(Env::isLoaded());
        EXPECT_THROW(Env::get(EnvKey::HiveKey), NotInitializedError);
    }
    Env::loadFromString(QStringLiteral("HIVE_KEY=1"));
    EXPECT_THROW(Env::load(dir.filePath(QStringLiteral("absent.env"))), std::runtime_error);
    EXPECT_FALSE(Env::isLoaded());
    // A directory path fails to load like a missing file.
    EXPECT_THROW(Env::load(dir.path()), std::runtime_error);  // a folder, not a file
}

TEST_F(EnvLoader, ReadsKeyValueLinesFromAFile) {
    const QByteArray text = "# service addresses\r\n"
                            "\r\n"
                            "TMDB_BASE_URL=https://api.example.test/3\r\n"
                            "   # indented comment\n"
                            "export BACKEND_URL = https://backend.example.test \n"
                            "QUOTED=\"a b # c\"\n"
                            "SINGLE='x'\n"
                            "EQUALS=a=b==c\n"
                            "EMPTY=\n"
                            "no equals sign here\n"
                            "=no key\n"
                            "DUP=first\n"
                            "DUP=second\n"
                            "#COMMENTED=1\n"
                            "HIVE_KEY=\n";
    // parse skips comment and blank lines, drops "export " and spaces around =, strips surrounding
    // quotes while keeping # inside them, splits only at the first =, drops lines with no = or no
    // key, lets the last duplicate win and removes CRLF endings.
    const QHash<QString, QString> parsed = Env::parse(QString::fromUtf8(text));
    struct Case {
        const char *key;
        std::optional<QString> value;
    };
    const Case cases[] = {
        {"TMDB_BASE_URL", QStringLiteral("https://api.example.test/3")},
        {"BACKEND_URL", QStringLiteral("https://backend.example.test")},
        {"QUOTED", QStringLiteral("a b # c")},
        {"SINGLE", QStringLiteral("x")},
        {"EQUALS", QStringLiteral("a=b==c")},
        {"EMPTY", QString()},
        {"DUP", QStringLiteral("second")},
        {"COMMENTED", std::nullopt},
        {"#COMMENTED", std::nullopt},
        {"no equals sign here", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        const QString key = QString::fromUtf8(c.key);
        // Absent keys compare as nullopt and empty values as an empty QString, so the two cases
        // stay apart.
        EXPECT_EQ(parsed.contains(key) ? std::optional<QString>(parsed.value(key)) : std::nullopt, c.value);
    }
    // The program reads what the file says, a key left empty as "", one not in the file as absent.
    Env::load(writeFile(text));
    EXPECT_EQ(Env::get(EnvKey::TmdbBaseUrl), QStringLiteral("https://api.example.test/3"));
    EXPECT_EQ(Env::maybeGet(EnvKey::BackendUrl), QStringLiteral("https://backend.example.test"));
    // maybeGet tells an empty value from an absent key, while get returns empty text for an absent
    // key once something is loaded.
    EXPECT_EQ(Env::maybeGet(EnvKey::HiveKey), QString());
    EXPECT_EQ(Env::maybeGet(EnvKey::ZumriUrl), std::nullopt);
    EXPECT_EQ(Env::get(EnvKey::ZumriUrl), QString());
}

TEST_F(EnvLoader, AFileOfCommentsOnlyLoadsWithNoKeys) {
    // A file of comments only is not empty text, so it loads, unlike the whitespace-only content
    // above.
    Env::load(writeFile("# nothing configured yet\n"));
    EXPECT_TRUE(Env::isLoaded());
    EXPECT_EQ(Env::maybeGet(EnvKey::TmdbBaseUrl), std::nullopt);
}

TEST_F(EnvLoader, ALaterLoadReplacesEveryValue) {
    Env::loadFromString(QStringLiteral("MOVIE_URL=1\nHIVE_KEY=2"));
    Env::loadFromString(QStringLiteral("MOVIE_URL=3"));
    EXPECT_EQ(Env::get(EnvKey::MovieUrl), QStringLiteral("3"));
    EXPECT_EQ(Env::maybeGet(EnvKey::HiveKey), std::nullopt);
}

// A deployment fills in the example file: it names every key the program reads, and no other.
TEST(EnvExample, ListsExactlyTheKeysTheProgramReads) {
    // ZEN_SOURCE_DIR is joined with the file name at compile time.
    QFile file(QStringLiteral(ZEN_SOURCE_DIR "/.env.example"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(file.fileName());
    QStringList listed;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        // The key is the trimmed text before the first = of each non-comment line.
        listed.append(line.section(QLatin1Char('='), 0, 0).trimmed());
    }
    const QStringList read = Env::names();
    const QSet<QString> listedSet(listed.cbegin(), listed.cend());
    const QSet<QString> readSet(read.cbegin(), read.cend());
    // A repeated key shrinks the set, so differing sizes mean a key is listed twice.
    EXPECT_EQ(listed.size(), listedSet.size()) << "a key is listed twice";
    // Set differences in both directions give keys read but not listed and keys listed but never
    // read; sorting keeps the failure messages stable.
    QStringList missing = (readSet - listedSet).values();
    QStringList unread = (listedSet - readSet).values();
    missing.sort();
    unread.sort();
    EXPECT_TRUE(missing.isEmpty()) << "read but not listed: " << qPrintable(missing.join(QLatin1Char(' ')));
    EXPECT_TRUE(unread.isEmpty()) << "listed but never read: " << qPrintable(unread.join(QLatin1Char(' ')));
}

}  // namespace
