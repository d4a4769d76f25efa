// The real advertisement window over a loopback page: its own browsing profile, downloads refused, one window
// at a time, Escape closes it.
#include "features/ad_manager/presentation/ad_window_opener.h"

#include "core/platform/engine_host.h"
#include "engine/view_controller.h"
#include "fakes/page_server.h"
#include "support/event_loop.h"
#include "support/quick_items.h"
#include "support/web_page_requests.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtWebEngineCore/QWebEngineDownloadRequest>
#include <QtWebEngineQuick/QQuickWebEngineProfile>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using testsupport::findNamedItem;

constexpr char kAdPage[] = R"HTML(<!doctype html>
<html><head><title>Ad page</title></head><body><h1>Advertisement</h1>
<script>localStorage.setItem('seen', '1'); document.title = 'Ad page: ' + localStorage.getItem('seen');</script>
</body></html>)HTML";

QQuickItem *findItem(QQuickWindow *window, const char *name) {
    return window ? findNamedItem(window->contentItem(), QString::fromLatin1(name)) : nullptr;
}

// What a desktop program registered for a scheme would be handed.
class SchemeHandler : public QObject {
    Q_OBJECT
public:
    explicit SchemeHandler(QStringList schemes) : m_schemes(std::move(schemes)) {
        for (const QString &scheme : std::as_const(m_schemes)) QDesktopServices::setUrlHandler(scheme, this, "handle");
    }
    ~SchemeHandler() override {
        for (const QString &scheme : std::as_const(m_schemes)) QDesktopServices::unsetUrlHandler(scheme);
    }

    QStringList urls;

public slots:
    void handle(const QUrl &url) { urls.append(url.toString()); }

private:
    QStringList m_schemes;
};

// An ad page that tries to hand private schemes and a mail address to desktop programs: links in the page and in
// a cross-site frame, window.open and addresses set by scripts. After each attempt the page (or the frame) asks
// its server for /marker?after=NAME, so the test knows the attempt has been handed to the engine.
constexpr char kSchemesAdPage[] = R"HTML(<!doctype html>
<html><head><meta charset="utf-8"><title>Schemes ad</title>
<style>
body { margin: 0; background: #111; }
.hit { position: absolute; left: 20px; display: block; width: 240px; height: 60px; background: #468; color: #fff; }
iframe { position: absolute; left: 400px; top: 20px; width: 400px; height: 300px; border: 0; }
</style>
<script>
window.zenReady = false;
window.addEventListener('message', function (e) { if (e.data === 'ready') zenReady = true; });
function zenMark(name) { setTimeout(function () { fetch('/marker?after=' + name); }, 0); }
</script></head>
<body>
<a id="main" class="hit" style="top: 20px" href="zenprobe://main-link" onclick="zenMark('main-link')">main</a>
<a id="mail" class="hit" style="top: 100px" href="mailto:ads@example.com" onclick="zenMark('mail-link')">mail</a>
<button class="hit" style="top: 180px" onclick="window.open('zenprobe://window-open'); zenMark('window-open')">open</button>
<iframe src="http://localhost:PORT/schemes-frame"></iframe>
</body></html>
)HTML";

constexpr char kSchemesAdFrame[] = R"HTML(<!doctype html>
<html><head><meta charset="utf-8"><title>Frame</title>
<script>
function zenMark(name) { setTimeout(function () { fetch('/marker?after=' + name); }, 0); }
</script></head>
<body style="margin: 0; background: #234">
<a style="position: absolute; left: 0; top: 0; width: 400px; height: 150px; display: block; color: #fff"
   href="zenprobe://frame-link" onclick="zenMark('frame-link')">frame link</a>
<script>
window.addEventListener('message', function (e) {
  if (e.data !== 'go') return;
  location.href = 'zenprobe://frame-script';
  zenMark('frame-script');
});
parent.postMessage('ready', '*');
</script>
</body></html>
)HTML";

class AdWindowTest : public ::testing::Test {
protected:
    // /ad and /ad2 are the ad page, /file an attachment.
    void SetUp() override {
        server.page(QStringLiteral("/ad"), fakes::PageReply::html(kAdPage));
        server.page(QStringLiteral("/ad2"), fakes::PageReply::html(kAdPage));
        server.page(QStringLiteral("/file"), fakes::PageReply::attachment("ad-payload.bin", QByteArray(4096, 'x')));
        ASSERT_TRUE(server.start());
    }
    void TearDown() override {
        AdWindowOpener::close();
        testsupport::spinFor(50);
    }

    // Opens the address and waits until the page has run its script.
    QQuickWindow *openLoaded(const QString &path) {
        EXPECT_TRUE(AdWindowOpener::open(&engine, server.url(path)));
        QQuickWindow *window = AdWindowOpener::currentWindow();
        QQuickItem *web = findItem(window, "webView");
        EXPECT_NE(web, nullptr);
        if (!web) return window;
        EXPECT_TRUE(testsupport::spinUntil([web] { return web->property("title").toString() == "Ad page: 1"; }, 30000))
            << "the page did not load; title " << web->property("title").toString().toStdString();
        return window;
    }

    fakes::PageServer server;
    QQmlEngine engine;
};

TEST_F(AdWindowTest, ThePageOpensInATopLevelWindowWithAProfileOfItsOwn) {
    QQuickWindow *window = openLoaded("/ad");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->transientParent(), nullptr);

    QQuickItem *web = findItem(window, "webView");
    ASSERT_NE(web, nullptr);
    auto *profile = qobject_cast<QQuickWebEngineProfile *>(web->property("profile").value<QObject *>());
    ASSERT_NE(profile, nullptr);
    EXPECT_NE(profile, QQuickWebEngineProfile::defaultProfile());
    EXPECT_EQ(profile->storageName(), QStringLiteral("ads"));
    EXPECT_FALSE(profile->isOffTheRecord());
    EXPECT_NE(profile->persistentStoragePath(), QQuickWebEngineProfile::defaultProfile()->persistentStoragePath());
}

TEST_F(AdWindowTest, ADownloadIsRefused) {
    QQuickWindow *window = openLoaded("/ad");
    ASSERT_NE(window, nullptr);
    QQuickItem *web = findItem(window, "webView");
    ASSERT_NE(web, nullptr);
    auto *profile = qobject_cast<QQuickWebEngineProfile *>(web->property("profile").value<QObject *>());
    ASSERT_NE(profile, nullptr);

    // Sees each download request after the window's own handler has dealt with it.
    QQmlComponent watcherComponent(&engine);
    watcherComponent.setData(R"QML(
import QtQuick
Connections {
    property int requested: 0
    property int lastState: -1
    function onDownloadRequested(download) { requested++; lastState = download.state }
})QML",
                             QUrl());
    std::unique_ptr<QObject> watcher(
        watcherComponent.createWithInitialProperties({{"target", QVariant::fromValue<QObject *>(profile)}}));
    ASSERT_NE(watcher, nullptr) << watcherComponent.errorString().toStdString();
    web->setProperty("url", server.url("/file"));

    ASSERT_TRUE(testsupport::spinUntil([&] { return watcher->property("requested").toInt() > 0; }, 30000))
        << "no download was asked for";
    EXPECT_EQ(watcher->property("lastState").toInt(), int(QWebEngineDownloadRequest::DownloadCancelled));
    // Only to see that no file is written after the cancel.
    testsupport::spinFor(300);
    EXPECT_FALSE(QDir(profile->downloadPath()).exists(QStringLiteral("ad-payload.bin")));
}

TEST_F(AdWindowTest, OneWindowAtATimeAndEscapeClosesIt) {
    QPointer<QQuickWindow> first = openLoaded("/ad");
    ASSERT_FALSE(first.isNull());
    QPointer<QQuickWindow> second = openLoaded("/ad2");
    ASSERT_FALSE(second.isNull());
    EXPECT_TRUE(testsupport::spinUntil([&] { return first.isNull(); }, 5000)) << "the first ad window stayed";
    EXPECT_EQ(AdWindowOpener::currentWindow(), second.data());
    // Both windows used the one ad profile.
    EXPECT_EQ(engine.findChildren<QQuickWebEngineProfile *>().size(), 1);

    ASSERT_TRUE(QTest::qWaitForWindowExposed(second.data()));
    second->requestActivate();
    // The shortcut belongs to the active window; on a busy machine activation can lag the exposure.
    EXPECT_TRUE(QTest::qWaitForWindowActive(second.data()));
    QTest::keyClick(second.data(), Qt::Key_Escape);
    EXPECT_TRUE(testsupport::spinUntil([&] { return second.isNull(); }, 5000)) << "Escape did not close the window";
    EXPECT_EQ(AdWindowOpener::currentWindow(), nullptr);
}

TEST_F(AdWindowTest, TheApplicationsEngineShowsTheWindowAndHidingTheMainWindowClosesIt) {
    QQuickWindow mainWindow;
    mainWindow.show();
    engine::AppContext context;
    context.qmlEngine = &engine;
    context.window = &mainWindow;
    EngineHost::init(&context);

    EXPECT_TRUE(AdWindowOpener::open(server.url("/ad")));
    QPointer<QQuickWindow> window = AdWindowOpener::currentWindow();
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(static_cast<QObject *>(window.data())->parent(), static_cast<QObject *>(&engine));
    EXPECT_EQ(window->parent(), nullptr);  // a top-level window, not a child of the main one
    mainWindow.hide();
    EXPECT_TRUE(testsupport::spinUntil([&] { return window.isNull(); }, 5000)) << "the ad window outlived the main one";

    EngineHost::init(nullptr);
    EXPECT_FALSE(AdWindowOpener::open(server.url("/ad"))) << "no engine, no window";
}


TEST_F(AdWindowTest, NoFrameOfTheAdHandsAnotherSchemeToADesktopProgram) {
    SchemeHandler handler({QStringLiteral("zenprobe"), QStringLiteral("mailto")});
    QByteArray page(kSchemesAdPage);
    page.replace("PORT", QByteArray::number(server.port()));
    server.page(QStringLiteral("/schemes"), fakes::PageReply::html(page));
    server.page(QStringLiteral("/schemes-frame"), fakes::PageReply::html(kSchemesAdFrame));
    ASSERT_TRUE(AdWindowOpener::open(&engine, server.url(QStringLiteral("/schemes"))));
    QQuickWindow *window = AdWindowOpener::currentWindow();
    ASSERT_NE(window, nullptr);
    QQuickItem *web = findItem(window, "webView");
    ASSERT_NE(web, nullptr);
    // Scripts evaluated in the ad page; their results come back through `evaluated`.
    QQmlComponent runnerComponent(&engine);
    runnerComponent.setData(R"QML(
import QtQuick
QtObject {
    property Item view
    property var result
    property int count: 0
    function run(script) { view.runJavaScript(script, function(value) { result = value; count++ }) }
})QML",
                            QUrl());
    std::unique_ptr<QObject> runner(
        runnerComponent.createWithInitialProperties({{"view", QVariant::fromValue<QObject *>(web)}}));
    ASSERT_NE(runner, nullptr) << runnerComponent.errorString().toStdString();
    const auto evaluated = [&](const QString &script) {
        const int before = runner->property("count").toInt();
        QMetaObject::invokeMethod(runner.get(), "run", Q_ARG(QVariant, script));
        testsupport::spinUntil([&] { return runner->property("count").toInt() > before; }, 10000);
        return runner->property("result");
    };
    ASSERT_TRUE(testsupport::spinUntil([&] { return evaluated(QStringLiteral("zenReady")).toBool(); }, 30000))
        << server.paths().join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_TRUE(testsupport::spinUntil([&] {
        if (!window->isActive()) window->requestActivate();
        return QTest::qWaitForWindowActive(window, 500);
    }, 30000));

    const auto settled = [&](const char *name, const QString &address) {
        const QString marker = QStringLiteral("/marker?after=") + QString::fromLatin1(name);
        return testsupport::spinUntil(
            [&] { return handler.urls.contains(address) || server.paths().contains(marker); }, 15000);
    };
    // The page's points in the window: the view is below the window's bar.
    const auto click = [&](QPointF inPage) {
        const QPoint point = web->mapToScene(inPage).toPoint();
        QTest::mouseMove(window, point);
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, point);
    };
    struct Step {
        const char *name;
        const char *address;
        std::function<void()> act;
    } steps[] = {
        {"main-link", "zenprobe://main-link", [&] { click({140, 50}); }},
        {"mail-link", "mailto:ads@example.com", [&] { click({140, 130}); }},
        {"window-open", "zenprobe://window-open", [&] { click({140, 210}); }},
        {"frame-link", "zenprobe://frame-link", [&] { click({600, 80}); }},
        {"frame-script", "zenprobe://frame-script", [&] { evaluated(QStringLiteral("frames[0].postMessage('go', '*')")); }},
        {"main-script", "zenprobe://main-script",
         [&] { evaluated(QStringLiteral("location.href = 'zenprobe://main-script'; zenMark('main-script')")); }},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_TRUE(settled(step.name, QString::fromLatin1(step.address)))
            << server.paths().join(QLatin1Char('\n')).toStdString();
    }
    // One more round trip to the page: whatever the engine still had in hand has come out by now.
    EXPECT_EQ(evaluated(QStringLiteral("document.title")).toString(), QStringLiteral("Schemes ad"));
    EXPECT_TRUE(handler.urls.isEmpty()) << handler.urls.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(web->property("url").toUrl().path().endsWith(QLatin1String("/schemes")))
        << web->property("url").toUrl().toString().toStdString();
}

// Everything an ad page can ask for is answered by the window itself, whether or not the web engine's dialog module
// is installed (this entry runs with it as installed, ad_window_tests_without_dialog_module without it): nothing
// is shown over the page, the program lives on, and the page cannot use the program's own resources.
TEST_F(AdWindowTest, EveryRequestOfThePageIsAnsweredByTheWindowWithNothingShown) {
    ASSERT_NO_FATAL_FAILURE(webtest::prepareImportPaths(engine));
    ASSERT_TRUE(QFileInfo::exists(QStringLiteral(":/qt/qml/Zentaphor/assets/logo.png")));
    webtest::LogWatch log(QStringLiteral("zentaphor.web.console"));
    server.page(QStringLiteral("/requests"), fakes::PageReply::html(webtest::kRequestsPage));
    ASSERT_TRUE(AdWindowOpener::open(&engine, server.url(QStringLiteral("/requests"))));
    QQuickWindow *window = AdWindowOpener::currentWindow();
    ASSERT_NE(window, nullptr);
    QQuickItem *web = findItem(window, "webView");
    ASSERT_NE(web, nullptr);
    webtest::PageProbe probe(&engine, web);
    ASSERT_TRUE(probe.valid());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    webtest::expectEveryRequestAnswered(window, web, probe, log, QStringLiteral("zentaphor.web.console"));
}

}  // namespace

#include "ad_window_test.moc"
