// Start-up against fake host channels (window manager, key store, package information), a .env that points at
// the loopback fakes, and private XDG folders: the order of its steps, the window options, the boxes and the
// box key, and the failures that stop it with their reason shown in the window.
#include "app/startup.h"

#include "core/api/api_client.h"
#include "core/constants/env.h"
#include "core/di/service_locator.h"
#include "core/platform/engine_host.h"
#include "core/platform/media_engine.h"
#include "core/platform/package_info_client.h"
#include "core/platform/secure_storage_client.h"
#include "core/platform/system_chrome.h"
#include "core/platform/window_manager_client.h"
#include "core/services/app_directory.h"
#include "core/services/secure_hive_service.h"
#include "engine/channels.h"
#include "engine/view_controller.h"
#include "fakes/fake_services.h"
#include "support/event_loop.h"
#include "support/program_home.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSslConfiguration>
#include <QTemporaryDir>

#include <memory>

#include <dlfcn.h>

using engine::Value;
using engine::ValueMap;

// This test program answers the television query itself.
static bool g_isTv = false;
// C linkage and default visibility keep this name unmangled and exported from the test program, so
// it can be looked up by name at run time. It answers from g_isTv, which SetUp resets to false
// before every test and the orientation test sets for each case.
extern "C" __attribute__((visibility("default"))) bool is_tv() { return g_isTv; }

namespace {

// The path the app_open request is posted to. settleAppOpen routes an answer here and waits for
// the request, and the hanging-request test inspects the bodies sent to it.
const QString kAnalyticsPath = QStringLiteral("/api/app/analytics");

// Gives the names of Startup::boxes() in table order. The box-order test expects exactly seven,
// and the key-read and app-directory checks compare their snapshots of open boxes against this
// list.
QStringList boxNames() {
    QStringList names;
    for (const StartupBox &box : Startup::boxes()) names << QString::fromLatin1(box.name);
    return names;
}

// One call that reached the fake window manager.
struct WindowCall {
    // The method name and the arguments are both kept, so a test can check the order of the calls
    // through windowMethods and the value of each call's arguments.
    QString method;
    Value arguments;
};

// The host's services that start-up talks to, in memory.
class FakeHost {
public:
    // The window and key-store handlers capture this, so the host must outlive every call made
    // through the messenger. The package-information channel always succeeds with one fixed map,
    // whatever method is called.
    FakeHost() {
        messenger.setMethodHandler(QString::fromLatin1(WindowManagerClient::kChannel),
                                   [this](const engine::MethodCall &call, engine::MethodResultPtr result) {
                                       handleWindow(call, std::move(result));
                                   });
        messenger.setMethodHandler(QString::fromLatin1(SecureStorageClient::kChannel),
                                   [this](const engine::MethodCall &call, engine::MethodResultPtr result) {
                                       handleKeyStore(call, std::move(result));
                                   });
        messenger.setMethodHandler(QString::fromLatin1(PackageInfoClient::kChannel),
                                   [](const engine::MethodCall &, engine::MethodResultPtr result) {
                                       result->success(ValueMap{{QStringLiteral("appName"), QStringLiteral("Zentaphor")},
                                                                {QStringLiteral("packageName"), QStringLiteral("zentaphor")},
                                                                {QStringLiteral("version"), QStringLiteral("1.0.0")},
                                                                {QStringLiteral("buildNumber"), QStringLiteral("1")}});
                                   });
    }

    // newProcess points the start-up context at this messenger. The host is a fixture member that
    // newProcess never resets, so stored keys, write counts and handlers survive a simulated
    // restart; the test that writes the key on the first start relies on this.
    engine::Messenger messenger;

    // Window manager.
    QList<WindowCall> windowCalls;
    // These three flags stand in for the window's real state. The query methods report them, and
    // setFullScreen, unmaximize and restore change them, which lets the window test check that
    // start-up undoes each of them.
    bool fullScreen = false;
    bool maximized = false;
    bool minimized = false;
    // Gives only the method names, in the order they arrived, for comparing with an expected call
    // sequence.
    QStringList windowMethods() const {
        QStringList out;
        for (const WindowCall &c : windowCalls) out << c.method;
        return out;
    }

    // Key store.
    QHash<QString, QString> keys;
    // Counts write calls, not distinct keys. It survives newProcess, so a second start that leaves
    // it at 1 shows that the key was only read back.
    int keyWrites = 0;
    // For each key read, the boxes of start-up that were open at that moment.
    QList<QStringList> openBoxesAtKeyRead;
    // A store that never answers (a locked keyring with no prompter): its calls are held here unanswered.
    bool keyStoreSilent = false;
    // Holds the result objects of unanswered calls, so a test can answer one later, after start-up
    // has already given up waiting.
    QList<engine::MethodResultPtr> heldKeyStoreCalls;

private:
    // Every call is recorded before it is answered. Queries return the current flag, the three
    // setters change the flags, and every other method gets an empty success. For example, with
    // fullScreen true start-up reads true, sends setFullScreen with false, and the flag ends
    // false.
    void handleWindow(const engine::MethodCall &call, engine::MethodResultPtr result) {
        windowCalls.append({call.method, call.arguments});
        const QString &m = call.method;
        if (m == QLatin1String("isFullScreen")) return result->success(fullScreen);
        if (m == QLatin1String("isMaximized")) return result->success(maximized);
        if (m == QLatin1String("isMinimized")) return result->success(minimized);
        // None of these three returns, so they fall through to the empty success below, as any
        // unknown method does.
        if (m == QLatin1String("setFullScreen")) fullScreen = call.arguments["isFullScreen"].toBool();
        if (m == QLatin1String("unmaximize")) maximized = false;
        if (m == QLatin1String("restore")) minimized = false;
        result->success();
    }

    void handleKeyStore(const engine::MethodCall &call, engine::MethodResultPtr result) {
        // Returns before anything else, so a silent store neither records a snapshot in
        // openBoxesAtKeyRead nor counts a write.
        if (keyStoreSilent) return heldKeyStoreCalls.append(std::move(result));
        const QString key = call.arguments["key"].toString();
        if (call.method == QLatin1String("read")) {
            QStringList open;
            // Snapshots which start-up boxes are open at the moment of each read. This lets the
            // box test prove that the key is read before any box opens.
            for (const QString &name : boxNames())
                if (Boxes::isOpen(name)) open << name;
            openBoxesAtKeyRead.append(open);
            // An absent key is answered with an empty Value rather than an error. That is what a
            // first start sees, and the key test then expects exactly one write.
            return result->success(keys.contains(key) ? Value(keys.value(key)) : Value());
        }
        if (call.method == QLatin1String("write")) {
            ++keyWrites;
            keys.insert(key, call.arguments["value"].toString());
            return result->success();
        }
        // Any method other than read or write is refused as not implemented.
        result->notImplemented();
    }
};

// Every file under a folder with its bytes.
QMap<QString, QByteArray> filesUnder(const QString &root) {
    // Keys are paths relative to the root, so two snapshots of the same home compare equal only
    // when the same files exist with the same bytes. A file that cannot be opened is stored as "?"
    // so that it still counts.
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        files.insert(QDir(root).relativeFilePath(path), f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?"));
    }
    return files;
}

class StartupTest : public ::testing::Test {
protected:
    // One set of fakes serves the whole suite. Their certificate authority is added to the
    // process-wide default TLS configuration, so HTTPS requests to the loopback fakes verify.
    // TearDownTestSuite deletes the fakes again.
    static void SetUpTestSuite() {
        s_fakes = new fakes::FakeServices();
        // The shared client trusts the fakes' throw-away authority, as the system's store would a real one.
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates(QSslConfiguration::systemCaCertificates() + s_fakes->caCertificates());
        QSslConfiguration::setDefaultConfiguration(tls);
    }
    static void TearDownTestSuite() {
        delete s_fakes;
        s_fakes = nullptr;
    }

    // The XDG variables point inside the temporary home, so data, cache and runtime files land
    // there. The fakes are reset with backend signatures not required, a .env naming them is
    // written into the asset folder, and a fresh process state is built.
    void SetUp() override {
        ASSERT_TRUE(testsupport::makeProgramHome(m_home));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("data"))));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("cache"))));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_home.filePath(QStringLiteral("runtime"))));
        fakes().reset();
        fakes().setBackendSignatureRequired(false);
        fakes().writeEnvFile(assetDir());
        g_isTv = false;
        newProcess();
    }

    // settleAppOpen runs first, so a still-pending app_open request ends before newProcess resets
    // the registry that owns it. Clearing the engine host comes last.
    void TearDown() override {
        settleAppOpen();
        newProcess();
        EngineHost::init(nullptr);
    }

    // Forgets everything a process keeps, as the next start of the program would find it.
    void newProcess() {
        // m_root is a QPointer, so data() is null once the item is already gone, and deleting null
        // does nothing.
        delete m_root.data();
        sl.reset();
        // Waits up to five seconds for every box to close before the singletons below are reset.
        runToEnd(Boxes::closeAll());
        Env::reset();
        SecureHiveService::resetForTesting();
        AppDirectory::resetForTesting();
        SystemChrome::resetForTesting();
        MediaEngine::resetForTesting();
        m_steps.clear();
        // A new engine and window replace the old ones. The root item was deleted first, so
        // nothing is still parented to the old window when it goes.
        m_engine = std::make_unique<QQmlEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        m_window = std::make_unique<QQuickWindow>();
        m_context.qmlEngine = m_engine.get();
        m_context.window = m_window.get();
        m_context.messenger = &host.messenger;
        // Deletes any earlier root before taking the new one, so a failure view that follows an
        // earlier item leaves only one root. With the window as QObject parent, the item also goes
        // when the window is destroyed.
        m_context.setRootItem = [this](QQuickItem *item) {
            delete m_root.data();
            m_root = item;
            item->setParent(m_window.get());
            item->setParentItem(m_window->contentItem());
        };
    }

    // Every announced step is appended to m_steps before the per-test onStep hook, if one is set,
    // sees it. Tests can therefore check the whole order afterwards and also inspect the state at
    // each step as it happens.
    StartupOptions options() {
        StartupOptions o = StartupOptions::forContext(&m_context);
        o.assetDirectory = assetDir();
        o.onStep = [this](StartupStep step) {
            m_steps.append(step);
            if (onStep) onStep(step);
        };
        return o;
    }

    // Runs start-up to its end; answers whether it reached the root view.
    bool start(StartupOptions o) {
        // The flag is shared with the drive coroutine, so it stays alive whichever of the two ends
        // last. If run never finishes within twenty seconds, the optional stays empty and value_or
        // reports false.
        auto done = std::make_shared<std::optional<bool>>();
        drive(std::move(o), done);
        EXPECT_TRUE(testsupport::spinUntil([&] { return done->has_value(); }, 20000)) << "start-up never ended";
        // The window preparation runs on by itself; let it reach its last call.
        if (!host.windowCalls.isEmpty())
            testsupport::spinUntil([&] { return host.windowMethods().contains(QStringLiteral("focus")); }, 5000);
        return done->value_or(false);
    }
    bool start() { return start(options()); }

    // The app_open request of a start still running ends before the registry that owns it goes.
    void settleAppOpen() {
        // Does nothing unless the appOpenEvent step was announced. Otherwise it answers the
        // analytics route with an empty JSON object, waits for the request to arrive, closes the
        // backend's connections and gives the loop 300 ms to finish.
        if (!m_steps.contains(StartupStep::appOpenEvent)) return;
        fakes().backend().route("POST", kAnalyticsPath, fakes::FakeReply::json(QByteArray("{}")));
        testsupport::spinUntil([&] { return !fakes().backend().requestsTo(kAnalyticsPath).isEmpty(); }, 5000);
        fakes().backend().closeConnections();
        testsupport::spinFor(300);
    }

    QString shownReason() const {
        // The reason is read only from a root named startupFailure, so a normal root view or no
        // root gives an empty string.
        if (!m_root || m_root->objectName() != QLatin1String("startupFailure")) return {};
        return m_root->property("reason").toString();
    }
    QString rootName() const { return m_root ? m_root->objectName() : QString(); }
    QQmlEngine *qmlEngine() const { return m_engine.get(); }

    QString assetDir() const { return m_home.filePath(QStringLiteral("assets")); }
    QString home() const { return m_home.path(); }
    // The documents folder is data/Zentaphor under the private XDG data folder. boxFiles lists the
    // .hive files there sorted by name.
    QString documentsDir() const { return QDir(m_home.filePath(QStringLiteral("data"))).filePath(QStringLiteral("Zentaphor")); }
    QStringList boxFiles() const {
        return QDir(documentsDir()).entryList({QStringLiteral("*.hive")}, QDir::Files, QDir::Name);
    }
    QStringList keyFiles() const {
        QStringList found;
        // Searches the whole home, hidden files and subfolders included, for any .key file. The
        // key tests expect none, because the key lives only in the key store.
        QDirIterator it(home(), {QStringLiteral("*.key")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) found << it.next();
        return found;
    }

    static fakes::FakeServices &fakes() { return *s_fakes; }

    FakeHost host;
    QList<StartupStep> m_steps;
    std::function<void(StartupStep)> onStep;

private:
    // The caller keeps no handle to this task and learns that start-up has ended only through
    // done, which receives whether the root view was reached.
    static QCoro::Task<void> drive(StartupOptions o, std::shared_ptr<std::optional<bool>> done) {
        const bool reached = co_await Startup::run(std::move(o));
        *done = reached;
    }
    static QCoro::Task<void> awaitVoid(QCoro::Task<void> task, std::shared_ptr<bool> done) {
        co_await std::move(task);
        *done = true;
    }
    // Works the same way for void tasks: the task is started through awaitVoid and the event loop
    // is spun until it sets the flag, for at most five seconds.
    static void runToEnd(QCoro::Task<void> task) {
        auto done = std::make_shared<bool>(false);
        awaitVoid(std::move(task), done);
        testsupport::spinUntil([&] { return *done; }, 5000);
    }

    static inline fakes::FakeServices *s_fakes = nullptr;
    QTemporaryDir m_home;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    engine::AppContext m_context;
    // Becomes null by itself when the item is destroyed elsewhere, for example together with the
    // window, so rootName and shownReason never see a dangling item.
    QPointer<QQuickItem> m_root;
};

}  // namespace

// ---- the steps and their order ----

TEST_F(StartupTest, StepsRunInOrderAndEndWithTheRootView) {
    ASSERT_TRUE(start()) << qPrintable(shownReason());
    QList<StartupStep> expected;
    // Builds every step from bindEngine to rootView by counting through their integer values. This
    // relies on the enum values between them being contiguous and in run order.
    for (int s = int(StartupStep::bindEngine); s <= int(StartupStep::rootView); ++s) expected << StartupStep(s);
    EXPECT_EQ(m_steps, expected);
    EXPECT_EQ(rootName(), QStringLiteral("zentaphorApp"));
    EXPECT_TRUE(MediaEngine::isInitialized());
}

TEST_F(StartupTest, NetworkPicturesAndTheWarningLogAreInPlaceBeforeAnyPageLoads) {
    bool providerRightAfterBinding = false;
    onStep = [&](StartupStep step) {
        // The provider is checked at the moment the windowManager step is announced, not only
        // after start-up has ended.
        if (step == StartupStep::windowManager)
            providerRightAfterBinding = qmlEngine()->imageProvider(QStringLiteral("netimage")) != nullptr;
    };
    ASSERT_TRUE(start()) << qPrintable(shownReason());
    EXPECT_TRUE(providerRightAfterBinding);
    EXPECT_NE(qmlEngine()->imageProvider(QStringLiteral("netimage")), nullptr);
    // Warnings go to the log category instead of standard error.
    EXPECT_FALSE(qmlEngine()->outputWarningsToStandardError());
}

// At appDirectory every box must already be open. At dependencies the temp and cache paths must be
// set while ApiClient is still unregistered, and by appOpenEvent it must be registered.
TEST_F(StartupTest, BoxesAreOpenBeforeAppDirectoryWhichIsRecordedBeforeTheRegistryIsFilled) {
    QStringList openAtAppDirectory;
    bool directoriesAtDependencies = false;
    bool registryEmptyAtDependencies = false;
    bool registryFilledAfterwards = false;
    onStep = [&](StartupStep step) {
        if (step == StartupStep::appDirectory) {
            for (const QString &name : boxNames())
                if (Boxes::isOpen(name)) openAtAppDirectory << name;
        }
        if (step == StartupStep::dependencies) {
            try {
                // The two paths throw until the app directory is recorded. The catch leaves the
                // flag false, so the expectation fails instead of the test aborting.
                directoriesAtDependencies = !AppDirectory::tempPath().isEmpty() && !AppDirectory::cachePath().isEmpty();
            } catch (const AppDirectoryNotInitializedError &) {
            }
            registryEmptyAtDependencies = !sl.isRegistered<ApiClient>();
        }
        if (step == StartupStep::appOpenEvent) registryFilledAfterwards = sl.isRegistered<ApiClient>();
    };
    ASSERT_TRUE(start()) << qPrintable(shownReason());
    EXPECT_EQ(openAtAppDirectory, boxNames());
    EXPECT_TRUE(directoriesAtDependencies);
    EXPECT_TRUE(registryEmptyAtDependencies);
    EXPECT_TRUE(registryFilledAfterwards);
}

// Checks the table order, a single key read made before any box opened, encryption and value type
// per box, and one .hive file per box in the documents folder. The expected names are sorted
// because boxFiles lists by name.
TEST_F(StartupTest, SevenBoxesOpenOneAfterAnotherInTheTablesOrder) {
    ASSERT_TRUE(start()) << qPrintable(shownReason());
    EXPECT_EQ(boxNames(), (QStringList{"search_history", "settings_box", "library_box", "playlists_box",
                                       "analytics_box", "feature_flags_box", "ad_links_box"}));
    // The key store is read once, before the first box opens; every box is opened with that key.
    ASSERT_EQ(host.openBoxesAtKeyRead.size(), 1);
    EXPECT_TRUE(host.openBoxesAtKeyRead[0].isEmpty());
    for (const StartupBox &box : Startup::boxes()) {
        const auto open = Boxes::box(QString::fromLatin1(box.name));
        EXPECT_TRUE(open->isEncrypted()) << box.name;
        EXPECT_EQ(open->valueType(), box.valueType) << box.name;
    }
    QStringList expectedFiles;
    for (const QString &name : boxNames()) expectedFiles << name + QStringLiteral(".hive");
    expectedFiles.sort();
    EXPECT_EQ(boxFiles(), expectedFiles);
}

// The first start writes one key, whose decoded size must be 32 bytes. After a simulated restart
// the persistent host still holds it, so the second start must read it back unchanged without a
// second write.
TEST_F(StartupTest, FirstStartWritesExactlyOneKeyThatLaterStartsReadBack) {
    ASSERT_TRUE(start()) << qPrintable(shownReason());
    EXPECT_EQ(host.keyWrites, 1);
    ASSERT_EQ(host.keys.size(), 1);
    const QString key = host.keys.begin().value();
    EXPECT_EQ(SecureHiveService::decodeKey(key).size(), 32);
    EXPECT_TRUE(keyFiles().isEmpty()) << qPrintable(keyFiles().join(' '));

    settleAppOpen();
    newProcess();
    ASSERT_TRUE(start()) << qPrintable(shownReason());
    EXPECT_EQ(host.keyWrites, 1);
    EXPECT_EQ(host.keys.begin().value(), key);
}

// ---- the window ----

struct WindowCase {
    const char *name;
    bool fullScreen, maximized, minimized;
    QStringList expected;
};

// Both sequences share the head and the tail; only the middle depends on the flags. With all three
// flags set, each query is followed by the call that undoes it: setFullScreen, unmaximize,
// restore. The tail contains setMinimumSize twice.
TEST_F(StartupTest, WindowOptionsAreAppliedInOrderThenTheWindowIsShownAndFocused) {
    const QStringList head{"ensureInitialized", "waitUntilReadyToShow", "setTitleBarStyle", "isFullScreen"};
    const QStringList tail{"setSize", "center", "setMinimumSize", "setBackgroundColor", "setSkipTaskbar",
                           "setMinimumSize", "isMinimized", "show", "focus"};
    const WindowCase cases[] = {
        {"windowed", false, false, false, head + QStringList{"isMaximized", "isMinimized"} + tail},
        {"full screen, maximised and minimised", true, true, true,
         head + QStringList{"setFullScreen", "isMaximized", "unmaximize", "isMinimized", "restore"} + tail},
    };
    for (const WindowCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The host survives between cases, so its recorded calls and flags are reset before each
        // start.
        host.windowCalls.clear();
        host.fullScreen = c.fullScreen;
        host.maximized = c.maximized;
        host.minimized = c.minimized;
        ASSERT_TRUE(start()) << qPrintable(shownReason());
        EXPECT_EQ(host.windowMethods(), c.expected);
        EXPECT_FALSE(host.fullScreen || host.maximized || host.minimized);

        // Arguments are grouped by method in call order, so index 0 is the first call of that
        // method.
        QHash<QString, QList<Value>> args;
        for (const WindowCall &call : host.windowCalls) args[call.method].append(call.arguments);
        EXPECT_EQ(args["setTitleBarStyle"][0]["titleBarStyle"].toString(), QStringLiteral("hidden"));
        EXPECT_TRUE(args["setTitleBarStyle"][0]["windowButtonVisibility"].toBool());
        EXPECT_EQ(args["setSize"][0]["width"].toDouble(), 1280);
        EXPECT_EQ(args["setSize"][0]["height"].toDouble(), 720);
        for (const Value &minimum : args["setMinimumSize"]) {
            EXPECT_EQ(minimum["width"].toDouble(), 1060);
            EXPECT_EQ(minimum["height"].toDouble(), 640);
            EXPECT_GT(minimum["devicePixelRatio"].toDouble(), 0);
        }
        EXPECT_EQ(args["setBackgroundColor"][0]["color"].toInt(), 0);  // alpha, red, green and blue all 0
        EXPECT_FALSE(args["setSkipTaskbar"][0]["isSkipTaskbar"].toBool());
        EXPECT_FALSE(args["show"][0]["inactive"].toBool());
        // Only when full screen was set does setFullScreen appear, and then it must ask to leave
        // full screen.
        if (c.fullScreen) {
            EXPECT_FALSE(args["setFullScreen"][0]["isFullScreen"].toBool());
        }

        // Each case ends with the request settled and a fresh process, so the next case starts
        // against the same host but with empty process state.
        settleAppOpen();
        newProcess();
    }
}

TEST_F(StartupTest, OrientationsFollowTheTelevisionQuery) {
    using O = DeviceOrientation;
    const std::pair<bool, QList<O>> cases[] = {
        {false, {O::portraitUp, O::portraitDown}},
        {true, {O::portraitUp, O::portraitDown, O::landscapeLeft, O::landscapeRight}},
    };
    for (const auto &[tv, expected] : cases) {
        // Set before start so the television query answers this case's value while start-up runs.
        g_isTv = tv;
        ASSERT_TRUE(start()) << qPrintable(shownReason());
        EXPECT_EQ(SystemChrome::preferredOrientations(), expected) << "television " << tv;
        settleAppOpen();
        newProcess();
    }
}

// ---- the root view ----

TEST_F(StartupTest, TheRootViewIsCreatedAtItsOwnStepAndAFaultyOneFailsThere) {
    struct Case {
        const char *name;
        std::optional<QByteArray> qml;  // none: the file does not exist
        bool reached;
    };
    const Case cases[] = {
        {"sound", QByteArray("import QtQuick\nItem { objectName: 'testRoot'\n"
                             "  Component.onCompleted: Qt.application.name = 'testRootCreated' }\n"),
         true},
        {"syntax error", QByteArray("import QtQuick\nItem { objectName: 'testRoot'; width: }\n"), false},
        {"unknown type", QByteArray("import QtQuick\nNoSuchItem { }\n"), false},
        {"missing file", std::nullopt, false},
    };
    // The sound view renames the application in Component.onCompleted, so a changed name marks the
    // moment the view was created. The saved name is put back before and after each case.
    const QString appName = QCoreApplication::applicationName();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The file name comes from the case name with spaces replaced, so "syntax error" gives
        // root_syntax_error.qml. For the missing-file case nothing is written there.
        const QString path = QDir(home()).filePath(QStringLiteral("root_%1.qml").arg(QString::fromLatin1(c.name).replace(u' ', u'_')));
        if (c.qml) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(*c.qml);
        }
        QCoreApplication::setApplicationName(appName);
        QStringList namesAtSteps;
        // Records the application name as each step is announced. Any change before the last
        // announcement would mean the view was built too early.
        onStep = [&](StartupStep) { namesAtSteps << QCoreApplication::applicationName(); };
        StartupOptions o = options();
        o.rootView = QUrl::fromLocalFile(path);
        EXPECT_EQ(start(o), c.reached) << qPrintable(shownReason());
        EXPECT_EQ(m_steps.last(), StartupStep::rootView);
        // Holds for every case because the media engine step runs before the root view step,
        // whether or not the view can be created.
        EXPECT_TRUE(MediaEngine::isInitialized());
        // Up to and including the announcement of its own step, nothing of the view was created.
        EXPECT_EQ(namesAtSteps, QStringList(m_steps.size(), appName));
        if (c.reached) {
            EXPECT_EQ(rootName(), QStringLiteral("testRoot"));
            EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("testRootCreated"));
        } else {
            EXPECT_TRUE(shownReason().startsWith(QLatin1String("The root view could not be created"))) << qPrintable(shownReason());
        }
        onStep = nullptr;
        QCoreApplication::setApplicationName(appName);
        settleAppOpen();
        newProcess();
    }
}

// ---- app_open ----

TEST_F(StartupTest, RootViewAppearsWhileTheAppOpenRequestHangs) {
    // The backend never answers this request. Start-up must still reach the root view, so it does
    // not wait for the app_open answer.
    fakes().backend().route("POST", kAnalyticsPath, fakes::FakeReply::hang());
    ASSERT_TRUE(start()) << qPrintable(shownReason());
    EXPECT_EQ(rootName(), QStringLiteral("zentaphorApp"));
    // The request did go out and is still waiting for its answer.
    ASSERT_TRUE(testsupport::spinUntil([&] { return !fakes().backend().requestsTo(kAnalyticsPath).isEmpty(); }));
    const Value body = fakes().backend().requestsTo(kAnalyticsPath).first().json();
    EXPECT_EQ(body["event"].toString(), QStringLiteral("app_open"));
    EXPECT_EQ(rootName(), QStringLiteral("zentaphorApp"));
}

// ---- failures ----

TEST_F(StartupTest, MissingOrEmptyConfigurationStopsBeforeAnyBoxOrKeyExists) {
    // A missing file, an empty file and one with only blank lines must all stop start-up the same
    // way, at the configuration step.
    const std::pair<const char *, std::optional<QByteArray>> cases[] = {
        {"missing", std::nullopt},
        {"empty", QByteArray()},
        {"blank lines only", QByteArray("\n  \n\n")},
    };
    for (const auto &[name, content] : cases) {
        SCOPED_TRACE(name);
        const QString envPath = QDir(assetDir()).filePath(QStringLiteral(".env"));
        // Removes the .env that SetUp wrote. The missing-file case then leaves it absent, and the
        // others write their own content.
        QFile::remove(envPath);
        if (content) {
            QFile f(envPath);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(*content);
        }
        host.windowCalls.clear();
        EXPECT_FALSE(start());
        EXPECT_EQ(m_steps.last(), StartupStep::configuration);
        EXPECT_TRUE(shownReason().contains(QLatin1String("configuration file"))) << qPrintable(shownReason());
        // No box file, documents content, key file, stored key or key read may exist, so start-up
        // stopped before touching storage.
        EXPECT_TRUE(boxFiles().isEmpty());
        EXPECT_TRUE(QDir(documentsDir()).isEmpty() || !QDir(documentsDir()).exists());
        EXPECT_TRUE(keyFiles().isEmpty());
        EXPECT_TRUE(host.keys.isEmpty());
        EXPECT_TRUE(host.openBoxesAtKeyRead.isEmpty());
        // The window preparation ran on its own: the window is shown and focused with the reason in it.
        EXPECT_TRUE(host.windowMethods().contains(QStringLiteral("show")));
        newProcess();
    }
}

// A first successful start leaves real boxes and a stored key; the later starts then find that key
// replaced by bad text.
TEST_F(StartupTest, InvalidStoredKeyStopsStartUpAndChangesNoFile) {
    // An installation with its boxes and key, whose stored key then goes bad.
    ASSERT_TRUE(start()) << qPrintable(shownReason());
    settleAppOpen();
    newProcess();
    // After one start the store holds exactly one key, so its name is taken from the first entry.
    const QString keyName = host.keys.begin().key();
    // The candidates are empty text, text that is not base64url, and valid base64url of 31 and 33
    // bytes, one either side of the 32-byte size the key test expects.
    const QString invalid[] = {
        QString(),
        QStringLiteral("not base64url!"),
        QString::fromLatin1(QByteArray(31, 'k').toBase64(QByteArray::Base64UrlEncoding)),
        QString::fromLatin1(QByteArray(33, 'k').toBase64(QByteArray::Base64UrlEncoding)),
    };
    for (const QString &text : invalid) {
        SCOPED_TRACE(text.toStdString());
        host.keys.insert(keyName, text);
        const int writes = host.keyWrites;
        // The file snapshot, write count and stored text must be unchanged, so a bad key neither
        // rewrites the store nor touches any box file.
        const auto before = filesUnder(home());
        EXPECT_FALSE(start());
        EXPECT_EQ(shownReason(), QStringLiteral("Zentaphor Hive encryption key is invalid or corrupted."));
        EXPECT_EQ(m_steps.last(), StartupStep::boxes);
        EXPECT_EQ(filesUnder(home()), before);
        EXPECT_EQ(host.keyWrites, writes);
        EXPECT_EQ(host.keys.value(keyName), text);
        EXPECT_EQ(host.keys.size(), 1);
        newProcess();
    }
}

// A 50 ms time-out keeps the test short. Start-up must stop at the boxes step with the keyring
// line, hold exactly one unanswered read, create no box and still show the window.
TEST_F(StartupTest, KeyStoreThatNeverAnswersEndsStartUpAfterItsTimeOutWithAClearLine) {
    host.keyStoreSilent = true;
    StartupOptions o = options();
    o.keyStoreTimeout = std::chrono::milliseconds(50);
    EXPECT_FALSE(start(o));
    EXPECT_EQ(m_steps.last(), StartupStep::boxes);
    EXPECT_EQ(shownReason(),
              QStringLiteral("The key store did not answer: unlock the desktop keyring and start Zentaphor again."));
    ASSERT_EQ(host.heldKeyStoreCalls.size(), 1);
    EXPECT_TRUE(boxFiles().isEmpty());
    EXPECT_TRUE(host.windowMethods().contains(QStringLiteral("show")));

    // The password typed after all: the late answer opens nothing and leaves the failure in the window.
    host.heldKeyStoreCalls.takeFirst()->success(SecureHiveService::encodeKey(QByteArray(32, 'k')));
    // Only to see that the late answer changes nothing.
    testsupport::spinFor(100);
    // The late valid-length key must not open or create any box, and the failure view must stay as
    // the root.
    EXPECT_TRUE(boxFiles().isEmpty());
    EXPECT_FALSE(Boxes::isOpen(QStringLiteral("search_history")));
    EXPECT_EQ(rootName(), QStringLiteral("startupFailure"));
    EXPECT_EQ(host.keyWrites, 0);
}

TEST_F(StartupTest, UnloadableMediaEngineStopsStartUpBeforeTheRootView) {
    StartupOptions o = options();
    // A name no library answers to, so loading fails and the reason must name libmpv.
    o.mediaLibrary = QStringLiteral("libmpv-absent.so.2");
    EXPECT_FALSE(start(o));
    EXPECT_EQ(m_steps.last(), StartupStep::mediaEngine);
    EXPECT_TRUE(shownReason().contains(QLatin1String("libmpv"))) << qPrintable(shownReason());
    EXPECT_FALSE(MediaEngine::isInitialized());
}

TEST_F(StartupTest, TheMediaEngineLibraryIsFirstOpenedAtItsOwnStep) {
    // A library that opens but is no libmpv: the step fails, closes it again, and the start ends there.
    const QByteArray library = FAKE_MPV_NOTHING;
    // With RTLD_NOLOAD, dlopen only returns a handle if the library is already loaded and never
    // loads it; the dlclose drops the reference that lookup added.
    const auto mapped = [&] {
        void *handle = dlopen(library.constData(), RTLD_LAZY | RTLD_NOLOAD);
        if (handle) dlclose(handle);
        return handle != nullptr;
    };
    ASSERT_FALSE(mapped());
    QList<bool> mappedAtSteps;
    // Checks whether the library is loaded at each step announcement, so any loading ahead of its
    // own step would show up as true.
    onStep = [&](StartupStep) { mappedAtSteps << mapped(); };
    StartupOptions o = options();
    o.mediaLibrary = QString::fromLocal8Bit(library);
    EXPECT_FALSE(start(o));
    onStep = nullptr;
    EXPECT_EQ(m_steps.last(), StartupStep::mediaEngine);
    EXPECT_TRUE(shownReason().contains(QLatin1String("is not libmpv"))) << qPrintable(shownReason());
    // Not mapped ahead on another thread: nothing else waits behind the loader while its many libraries load.
    EXPECT_EQ(mappedAtSteps, QList<bool>(m_steps.size(), false));
    // After the failed step the library is no longer loaded, so the step closed what it opened.
    EXPECT_FALSE(mapped());
}

TEST_F(StartupTest, MissingWindowManagerStopsStartUpAtItsStep) {
    // Removing the handler leaves the window-manager channel unanswered, so start-up must stop at
    // that step with a non-empty reason.
    host.messenger.setMethodHandler(QString::fromLatin1(WindowManagerClient::kChannel), nullptr);
    EXPECT_FALSE(start());
    EXPECT_EQ(m_steps.last(), StartupStep::windowManager);
    EXPECT_FALSE(shownReason().isEmpty());
    // The configuration was not loaded when start-up stopped at the window-manager step.
    EXPECT_FALSE(Env::isLoaded());
}
