// Only one process holds a box: a second process cannot open it, and touches none of its files while it is held.
#include "support/storage_test_support.h"

#include <QFileInfo>
#include <QProcess>

using namespace storagetest;
using engine::Value;

namespace {

class Holder {
public:
    Holder(const QString &folder, const QString &name) {
        m_process.setProgram(QStringLiteral(BOX_LOCK_HOLDER));
        m_process.setArguments({folder, name});
        m_process.start();
    }
    ~Holder() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.closeWriteChannel();
            m_process.waitForFinished(5000);
        }
    }
    // The first line the holder prints.
    QString firstLine() {
        while (!m_process.canReadLine())
            if (!m_process.waitForReadyRead(10000)) return QStringLiteral("(no answer)");
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }
    int release() {
        m_process.closeWriteChannel();
        EXPECT_TRUE(m_process.waitForFinished(10000));
        return m_process.exitCode();
    }

private:
    QProcess m_process;
};

}  // namespace

class BoxLock : public BoxTestBase {};

TEST_F(BoxLock, ABoxHeldByAnotherProcessDoesNotOpenAndIsLeftAlone) {
    {
        auto box = open(QStringLiteral("shared"));
        run(box->put(1, "written here"));
        run(box->close());
    }
    Holder holder(dir(), QStringLiteral("shared"));
    ASSERT_EQ(holder.firstLine(), QStringLiteral("open"));

    // A leftover compaction file would be deleted by an opening that got the lock.
    writeFile(compactionPath(QStringLiteral("shared")), QByteArray("leftover"));
    const QByteArray before = readFile(boxPath(QStringLiteral("shared")));
    const QString error = boxErrorOf([&] { open(QStringLiteral("shared")); });
    EXPECT_TRUE(error.contains(QStringLiteral("another process"))) << error.toStdString();
    EXPECT_FALSE(Boxes::isOpen(QStringLiteral("shared")));
    EXPECT_EQ(readFile(boxPath(QStringLiteral("shared"))), before);
    EXPECT_EQ(readFile(compactionPath(QStringLiteral("shared"))), QByteArray("leftover"));
    EXPECT_TRUE(QFileInfo::exists(lockPath(QStringLiteral("shared"))));

    EXPECT_EQ(holder.release(), 0);
    EXPECT_FALSE(QFileInfo::exists(lockPath(QStringLiteral("shared"))));
    auto box = open(QStringLiteral("shared"));
    EXPECT_EQ(box->get(1), Value("written here"));
    EXPECT_FALSE(QFileInfo::exists(compactionPath(QStringLiteral("shared"))));
}

TEST_F(BoxLock, AnotherProcessCannotOpenABoxHeldHere) {
    auto box = open(QStringLiteral("mine"));
    Holder holder(dir(), QStringLiteral("mine"));
    const QString line = holder.firstLine();
    EXPECT_TRUE(line.startsWith(QStringLiteral("failed:"))) << line.toStdString();
    EXPECT_EQ(holder.release(), 1);
    // The failed attempt did not take the lock file away from this process.
    EXPECT_TRUE(QFileInfo::exists(lockPath(QStringLiteral("mine"))));
    run(box->put(1, "still mine"));
    run(box->close());
    Holder later(dir(), QStringLiteral("mine"));
    EXPECT_EQ(later.firstLine(), QStringLiteral("open"));
}
