#include "core/constants/env.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class EnvLoader : public ::testing::Test {
protected:
    void SetUp() override { Env::reset(); }
    void TearDown() override { Env::reset(); }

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
    EXPECT_THROW(Env::get(QStringLiteral("TMDB_BASE_URL")), NotInitializedError);
    EXPECT_THROW(Env::maybeGet(QStringLiteral("TMDB_BASE_URL")), NotInitializedError);
    EXPECT_FALSE(Env::isLoaded());
}

TEST_F(EnvLoader, MissingOrEmptyFileRaisesAndLeavesNothingLoaded) {
    const QByteArray empties[] = {"", "   \n\n\t\n", "\r\n"};
    for (const QByteArray &content : empties) {
        SCOPED_TRACE(content.toStdString());
        Env::loadFromString(QStringLiteral("A=1"));
        EXPECT_THROW(Env::load(writeFile(content)), std::runtime_error);
        EXPECT_FALSE(Env::isLoaded());
        EXPECT_THROW(Env::get(QStringLiteral("A")), NotInitializedError);
    }
    Env::loadFromString(QStringLiteral("A=1"));
    EXPECT_THROW(Env::load(dir.filePath(QStringLiteral("absent.env"))), std::runtime_error);
    EXPECT_FALSE(Env::isLoaded());
    EXPECT_THROW(Env::load(dir.path()), std::runtime_error);  // a folder, not a file
}

TEST_F(EnvLoader, ReadsKeyValueLinesFromAFile) {
    Env::load(writeFile("# service addresses\r\n"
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
                        "#COMMENTED=1\n"));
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
        EXPECT_EQ(Env::maybeGet(QString::fromUtf8(c.key)), c.value);
        EXPECT_EQ(Env::get(QString::fromUtf8(c.key)), c.value.value_or(QString()));
    }
}

TEST_F(EnvLoader, AFileOfCommentsOnlyLoadsWithNoKeys) {
    Env::load(writeFile("# nothing configured yet\n"));
    EXPECT_TRUE(Env::isLoaded());
    EXPECT_EQ(Env::maybeGet(QStringLiteral("TMDB_BASE_URL")), std::nullopt);
}

TEST_F(EnvLoader, ALaterLoadReplacesEveryValue) {
    Env::loadFromString(QStringLiteral("A=1\nB=2"));
    Env::loadFromString(QStringLiteral("A=3"));
    EXPECT_EQ(Env::get(QStringLiteral("A")), QStringLiteral("3"));
    EXPECT_EQ(Env::maybeGet(QStringLiteral("B")), std::nullopt);
}

}  // namespace
