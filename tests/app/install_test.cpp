// `cmake --install` into a temporary prefix: the program, App and its web engine calls beside it, the desktop
// entry and the icon land in their places, the entry validates, and the installed program starts from the prefix
// (through its link in bin/) and shows the root view.
#include "fakes/fake_services.h"
#include "support/event_loop.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// `finished` is false when the wait ran out and the command was killed; the exit code and output
// are read either way, so failure messages show what it printed.
struct CommandRun {
    bool finished = false;
    int exitCode = -1;
    QString out;
    QString err;
};

CommandRun runCommand(const QString &program, const QStringList &args, const QProcessEnvironment &env, int waitMs) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    CommandRun run;
    // The fakes answer on this test's event loop while the program runs.
    run.finished = testsupport::spinUntil([&] { return p.state() == QProcess::NotRunning; }, waitMs);
    if (!run.finished) {
        p.kill();
        p.waitForFinished();
    }
    run.exitCode = p.exitCode();
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
}

// The id names both the desktop entry's file and the icon's, and is the entry's Icon value.
const char *const kAppId = "app.zentaphor.Zentaphor";

// The desktop entry's value of `key`.
QString entryValue(const QString &entry, const QString &key) {
    // The first line starting with exactly `key=` gives the rest of that line: for Exec,
    // "Exec=/p/bin/zentaphor" yields "/p/bin/zentaphor"; localised keys such as "Name[fr]=" do not
    // match "Name", and an absent key gives an empty string.
    for (const QString &line : entry.split(QLatin1Char('\n')))
        if (line.startsWith(key + QLatin1Char('='))) return line.mid(key.size() + 1);
    return {};
}

}  // namespace

TEST(Install, PutsTheProgramItsEntryAndIconInTheirPlacesAndTheProgramStartsFromThere) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString prefix = root.filePath(QStringLiteral("prefix"));
    const CommandRun install = runCommand(QStringLiteral(CMAKE_COMMAND),
                                   {QStringLiteral("--install"), QStringLiteral(BUILD_DIR), QStringLiteral("--prefix"), prefix},
                                   QProcessEnvironment::systemEnvironment(), 120000);
    ASSERT_TRUE(install.finished);
    ASSERT_EQ(install.exitCode, 0) << qPrintable(install.out) << qPrintable(install.err);

    const QDir p(prefix);
    // bin/zentaphor must be a link; its canonical target is the program, which has to lie inside
    // the prefix, compared on canonical paths so a temporary folder reached through a link still
    // matches.
    const QFileInfo link(p.filePath(QStringLiteral("bin/zentaphor")));
    ASSERT_TRUE(link.isSymLink());
    const QFileInfo program(link.canonicalFilePath());
    ASSERT_TRUE(program.isExecutable()) << qPrintable(link.symLinkTarget());
    EXPECT_TRUE(program.absoluteFilePath().startsWith(QFileInfo(prefix).canonicalFilePath()));
    EXPECT_TRUE(QFileInfo::exists(program.dir().filePath(QStringLiteral("libApp.so"))));
    // The web views' defences, opened on first use by App and by the host's in-app view, find every library they
    // need from the prefix, and bring no App in.
    const QString webEngineCalls = program.dir().filePath(QStringLiteral("libAppWebEngine.so"));
    ASSERT_TRUE(QFileInfo::exists(webEngineCalls));
    // ldd prints each library the calls load and where it was found; "not found" marks one that
    // would fail to load.
    const CommandRun linked = runCommand(QStringLiteral("ldd"), {webEngineCalls}, QProcessEnvironment::systemEnvironment(), 30000);
    ASSERT_EQ(linked.exitCode, 0) << qPrintable(linked.err);
    EXPECT_FALSE(linked.out.contains(QLatin1String("not found"))) << qPrintable(linked.out);
    EXPECT_FALSE(linked.out.contains(QLatin1String("libApp.so"))) << qPrintable(linked.out);
    const QString entryPath = p.filePath(QStringLiteral("share/applications/%1.desktop").arg(QLatin1String(kAppId)));
    const QString iconPath = p.filePath(QStringLiteral("share/icons/hicolor/72x72/apps/%1.png").arg(QLatin1String(kAppId)));
    EXPECT_TRUE(QFileInfo::exists(iconPath));
    QFile entryFile(entryPath);
    ASSERT_TRUE(entryFile.open(QIODevice::ReadOnly)) << qPrintable(entryPath);
    const QString entry = QString::fromUtf8(entryFile.readAll());
    // Exec is the link's own path, not its target, so the entry starts the program through bin/.
    EXPECT_EQ(entryValue(entry, QStringLiteral("Exec")), link.absoluteFilePath());
    EXPECT_EQ(entryValue(entry, QStringLiteral("Icon")), QLatin1String(kAppId));

    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    // A missing validator fails the test rather than skipping the check.
    ASSERT_FALSE(validator.isEmpty()) << "desktop-file-validate is missing (package desktop-file-utils)";
    const CommandRun validation = runCommand(validator, {entryPath}, QProcessEnvironment::systemEnvironment(), 30000);
    EXPECT_EQ(validation.exitCode, 0) << qPrintable(validation.out) << qPrintable(validation.err);
    // Remarks that still leave exit status 0 fail too.
    EXPECT_EQ((validation.out + validation.err).trimmed(), QString()) << "the validator has remarks";

    // The installed program, as the entry starts it, against the loopback fakes.
    fakes::FakeServices services;
    // Each run gets its own data, cache, runtime and assets folders under the temporary root; the
    // runtime folder is made owner-only, as the base directory specification asks of
    // XDG_RUNTIME_DIR.
    for (const char *folder : {"data", "cache", "runtime", "assets"})
        ASSERT_TRUE(QDir().mkpath(root.filePath(QString::fromLatin1(folder))));
    QFile::setPermissions(root.filePath(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The process id makes the key differ between test processes running at once.
    services.writeEnvFile(root.filePath(QStringLiteral("assets")),
                          {{QStringLiteral("HIVE_KEY"),
                            QStringLiteral("zentaphor_install_test_%1").arg(QCoreApplication::applicationPid())}});
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    // Removing the library variable means no App path from the caller's environment reaches the
    // program; it must find App from the install.
    env.remove(QStringLiteral("ZENTAPHOR_APP_LIBRARY"));
    env.insert(QStringLiteral("ZENTAPHOR_ASSET_DIR"), root.filePath(QStringLiteral("assets")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), root.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("runtime")));
    // The window probe is preloaded into the program; its output line " root=zentaphorApp" shows
    // the root view appeared.
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(WINDOW_PROBE));
    // The command is the Exec value itself, run with no arguments and up to 60 s.
    const CommandRun started = runCommand(entryValue(entry, QStringLiteral("Exec")), {}, env, 60000);
    ASSERT_TRUE(started.finished) << qPrintable(started.out) << qPrintable(started.err);
    EXPECT_EQ(started.exitCode, 0) << qPrintable(started.err);
    EXPECT_TRUE(started.out.contains(QStringLiteral(" root=zentaphorApp"))) << qPrintable(started.out) << qPrintable(started.err);
}
