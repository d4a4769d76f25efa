// The standard directories are private "Zentaphor" folders under the XDG homes, and AppDirectory records them once.
#include "support/storage_test_support.h"

#include "core/platform/platform_directories.h"
#include "core/platform/platform_error.h"
#include "core/services/app_directory.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>

using namespace storagetest;

namespace {

// Returns the permission bits, including setuid, setgid and sticky. It returns 0 when stat fails,
// so a missing folder simply fails the 0700 comparison.
mode_t modeOf(const QString &path) {
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

// Sets one variable for a scope, or unsets it when the value is null, and restores the previous
// state on destruction. m_had records whether the variable existed, so the destructor can unset it
// rather than set it to the saved value.
class ScopedEnv {
public:
    ScopedEnv(const char *name, const QByteArray &value) : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnv() {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // The name is stored as a raw pointer, so it must outlive the object; every caller here passes
    // a string literal.
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

}  // namespace

class StandardDirectories : public ::testing::Test {
protected:
    // Creates an owner-only runtime folder below the temporary directory. It also clears
    // AppDirectory's recorded paths, so each test starts uninitialised.
    void SetUp() override {
        ASSERT_TRUE(m_tmp.isValid());
        QDir(m_tmp.path()).mkpath(QStringLiteral("runtime"));
        QFile::setPermissions(m_tmp.filePath(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        AppDirectory::resetForTesting();
    }
    void TearDown() override { AppDirectory::resetForTesting(); }
    // Encoded path below the temporary directory for use as an environment value; for example,
    // at("cache") gives <tmp>/cache.
    QByteArray at(const char *sub) const { return QFile::encodeName(m_tmp.filePath(QLatin1String(sub))); }

    QTemporaryDir m_tmp;
};

// Documents and application support share the data home. The temporary folder sits below the
// runtime folder and the cache below the cache home. Each must exist with exactly mode 0700.
TEST_F(StandardDirectories, EachIsAPrivateZentaphorFolderUnderItsXdgHome) {
    ScopedEnv data("XDG_DATA_HOME", at("data"));
    ScopedEnv cache("XDG_CACHE_HOME", at("cache"));
    ScopedEnv runtime("XDG_RUNTIME_DIR", at("runtime"));
    struct Case {
        const char *name;
        QString path;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"documents", PlatformDirectories::documentsPath(), m_tmp.filePath(QStringLiteral("data/Zentaphor"))},
        {"application support", PlatformDirectories::applicationSupportPath(), m_tmp.filePath(QStringLiteral("data/Zentaphor"))},
        {"temporary", PlatformDirectories::temporaryPath(), m_tmp.filePath(QStringLiteral("runtime/Zentaphor"))},
        {"cache", PlatformDirectories::cachePath(), m_tmp.filePath(QStringLiteral("cache/Zentaphor"))},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.path, c.expected) << c.name;
        EXPECT_TRUE(QFileInfo(c.path).isDir()) << c.name;
        EXPECT_EQ(modeOf(c.path), mode_t(0700)) << c.name;
    }
}

// With the XDG variables unset, the folders fall back to ~/.local/share and ~/.cache under the
// moved HOME.
TEST_F(StandardDirectories, NoneIsTheUsersDocumentsOrTheSharedTemporaryFolder) {
    ScopedEnv home("HOME", at("home"));
    ScopedEnv data("XDG_DATA_HOME", QByteArray());
    ScopedEnv cache("XDG_CACHE_HOME", QByteArray());
    ScopedEnv runtime("XDG_RUNTIME_DIR", QByteArray());
    const QString documents = PlatformDirectories::documentsPath();
    EXPECT_EQ(documents, m_tmp.filePath(QStringLiteral("home/.local/share/Zentaphor")));
    EXPECT_FALSE(documents.startsWith(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
    EXPECT_EQ(PlatformDirectories::cachePath(), m_tmp.filePath(QStringLiteral("home/.cache/Zentaphor")));
    // Without a runtime folder the temporary folder is still private to this user, never straight in /tmp.
    const QString temp = PlatformDirectories::temporaryPath();
    EXPECT_NE(QFileInfo(temp).path(), QDir::tempPath());
    EXPECT_EQ(modeOf(temp), mode_t(0700));
    // The parent must grant no group or other bits, which the mask 0077 checks.
    EXPECT_EQ(modeOf(QFileInfo(temp).path()) & 0077, mode_t(0));
}

TEST_F(StandardDirectories, AppDirectoryRecordsBothPathsOnce) {
    // Before init(), both getters throw.
    EXPECT_THROW(AppDirectory::tempPath(), AppDirectoryNotInitializedError);
    EXPECT_THROW(AppDirectory::cachePath(), AppDirectoryNotInitializedError);
    {
        ScopedEnv cache("XDG_CACHE_HOME", at("cache"));
        ScopedEnv runtime("XDG_RUNTIME_DIR", at("runtime"));
        // The ScopedEnv objects restore the variables when the block ends, before the checks below
        // run.
        run(AppDirectory::init());
    }
    // Recorded at start-up: later changes of the environment do not move them.
    EXPECT_EQ(AppDirectory::tempPath(), m_tmp.filePath(QStringLiteral("runtime/Zentaphor")));
    EXPECT_EQ(AppDirectory::cachePath(), m_tmp.filePath(QStringLiteral("cache/Zentaphor")));
}

// A cache home below a regular file cannot be created, so init() throws PlatformError. It records
// nothing: even the valid temporary path stays unavailable.
TEST_F(StandardDirectories, AMissingDirectoryRaisesThePlatformError) {
    writeFile(m_tmp.filePath(QStringLiteral("file")), "not a folder");
    ScopedEnv cache("XDG_CACHE_HOME", at("file/cache"));
    ScopedEnv runtime("XDG_RUNTIME_DIR", at("runtime"));
    EXPECT_THROW(run(AppDirectory::init()), PlatformError);
    EXPECT_THROW(AppDirectory::tempPath(), AppDirectoryNotInitializedError);
}
