// The web player screen in a real web engine against a hostile player page on loopback: the page defences in
// the main frame and in a cross-site frame, the error view and its retry, the loading indicator, the wake lock,
// leaving with Escape, and the television's virtual cursor. Screenshots stay in the build folder.
#include "features/ad_manager/presentation/ad_window_opener.h"
#include "features/player/presentation/web_player_defences.h"
#include "features/player/presentation/web_player_page.h"

#include "core/platform/engine_host.h"
#include "core/platform/wake_lock_client.h"
#include "core/router/app_router.h"
#include "engine/channels.h"
#include "fakes/web_player_pages.h"
#include "support/event_loop.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QtWebEngineQuick/QQuickWebEngineProfile>

#include <gtest/gtest.h>

#include <memory>

namespace {
bool g_television = false;
}

extern "C" __attribute__((visibility("default"))) bool is_tv() { return g_television; }

namespace {

constexpr char kHarness[] = R"QML(
import QtQuick
import QtWebEngine
import Zentaphor

Window {
    id: win
    width: 1280
    height: 720
    visible: true
    color: "black"

    property string url
    property var consoleLines: []
    property string probeResult
    property int probeCount: 0
    property int newWindows: 0
    // loadStopRuns when the indicator first went away.
    property int runsWhenLoaded: -1
    property alias screen: screen

    function probe(script) {
        screen.evaluate(script, function(result) {
            win.probeResult = JSON.stringify(result === undefined ? null : result)
            win.probeCount++
        })
    }

    VideoEmbedPlayerScreen {
        id: screen
        anchors.fill: parent
        pageUrl: win.url
        focus: true
        onLoadingChanged: {
            if (!loading && win.runsWhenLoaded < 0)
                win.runsWhenLoaded = loadStopRuns
        }
    }
    Connections {
        target: screen.web
        function onJavaScriptConsoleMessage(level, message, lineNumber, sourceID) {
            win.consoleLines = win.consoleLines.concat([String(message)])
        }
        function onNewWindowRequested(request) { win.newWindows++ }
    }
}
)QML";

QQuickItem *findIn(QQuickItem *item, const QString &name) {
    if (item->objectName() == name) return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findIn(child, name)) return found;
    return nullptr;
}

class FakeWakeLock {
public:
    FakeWakeLock() {
        messenger.setMethodHandler(QString::fromLatin1(WakeLockClient::kChannel),
                                   [this](const engine::MethodCall &call, engine::MethodResultPtr result) {
                                       calls.append(call.method);
                                       result->success({});
                                   });
        EngineHost::setMessengerForTesting(&messenger);
    }
    ~FakeWakeLock() { EngineHost::setMessengerForTesting(nullptr); }

    engine::Messenger messenger;
    QStringList calls;
};

class WebPlayerPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        WebPlayerDefences::setAdDomainsForTesting(QSet<QString>{QStringLiteral("adnet.test")});
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        ASSERT_TRUE(server.start());
    }
    void TearDown() override {
        window.reset();
        AdWindowOpener::close();
        testsupport::spinFor(50);
        g_television = false;
        WebPlayerDefences::setAdDomainsForTesting(std::nullopt);
    }

    // The screen on `url` in a window of its own.
    void open(const QString &url) {
        QQmlComponent component(&engine);
        component.setData(kHarness, QUrl(QStringLiteral("qrc:/web_player_harness.qml")));
        QObject *object = component.createWithInitialProperties({{QStringLiteral("url"), url}});
        ASSERT_NE(object, nullptr) << component.errorString().toStdString();
        window.reset(qobject_cast<QQuickWindow *>(object));
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    QObject *screen() const { return window->property("screen").value<QObject *>(); }
    QQuickItem *item(const char *name) const { return findIn(window->contentItem(), QString::fromLatin1(name)); }
    bool loading() const { return screen()->property("loading").toBool(); }
    bool showingError() const { return screen()->property("showingError").toBool(); }
    int loadStopRuns() const { return screen()->property("loadStopRuns").toInt(); }
    QString pageUrl() const {
        return screen()->property("web").value<QObject *>()->property("url").toUrl().toString();
    }

    // Opens the player page and waits for its load-stopped work.
    void openPlayerPage() {
        open(server.moviePage(7).toString());
        ASSERT_TRUE(testsupport::spinUntil([this] { return loadStopRuns() > 0; }, 30000)) << "the page did not load";
    }

    // Evaluates `script` in the page's main frame and answers its result.
    QJsonValue probe(const QString &script) {
        const int before = window->property("probeCount").toInt();
        QMetaObject::invokeMethod(window.get(), "probe", Q_ARG(QVariant, script));
        if (!testsupport::spinUntil([&] { return window->property("probeCount").toInt() > before; }, 10000))
            return QJsonValue(QStringLiteral("probe timed out"));
        const QByteArray json = "[" + window->property("probeResult").toString().toUtf8() + "]";
        return QJsonDocument::fromJson(json).array().at(0);
    }
    QJsonObject results() {
        return QJsonDocument::fromJson(probe(QStringLiteral("JSON.stringify(window.zenResults)")).toString().toUtf8())
            .object();
    }
    bool waitForProbe(const QString &script, const QJsonValue &expected, int timeoutMs = 10000) {
        return testsupport::spinUntil([&] { return probe(script) == expected; }, timeoutMs);
    }
    QString requestLog() const {
        QStringList lines;
        for (const fakes::PageRequest &request : server.requests()) lines.append(request.host + request.path);
        return lines.join(QLatin1Char('\n'));
    }
    QStringList consoleLines() const { return window->property("consoleLines").toStringList(); }

    void save(const char *file) {
        const QImage image = window->grabWindow();
        ASSERT_FALSE(image.isNull());
        const QString path = QStringLiteral(ZEN_ARTIFACTS_DIR "/") + QString::fromLatin1(file);
        QDir().mkpath(QStringLiteral(ZEN_ARTIFACTS_DIR));
        EXPECT_TRUE(image.save(path)) << qPrintable(path);
    }

    QQmlEngine engine;
    fakes::WebPlayerPageServer server;
    std::unique_ptr<QQuickWindow> window;
};

TEST_F(WebPlayerPageTest, ThePageScriptsCannotOpenWindowsRegisterWorkersOrReachAdsInAnyFrame) {
    openPlayerPage();
    // The frame reports once its own blocked fetch has failed; the banner comes a second after the start.
    ASSERT_TRUE(testsupport::spinUntil([&] {
        const QJsonObject r = results();
        return r.value(QStringLiteral("frame")).isObject() && r.value(QStringLiteral("bannerAdded")).toBool() &&
               r.value(QStringLiteral("notification")).toString() != QLatin1String("pending") &&
               r.value(QStringLiteral("sw")).toString() != QLatin1String("pending") &&
               r.contains(QStringLiteral("adFetch"));
    }, 20000)) << QJsonDocument(results()).toJson().constData() << requestLog().toStdString();
    const QJsonObject r = results();

    // window.open gives nothing, and the page cannot put its own back, in the page and in the cross-site frame.
    EXPECT_FALSE(r.value(QStringLiteral("openReassigned")).toBool());
    EXPECT_EQ(r.value(QStringLiteral("openAtStart")).toString(), QStringLiteral("null"));
    EXPECT_EQ(r.value(QStringLiteral("openOnLoad")).toString(), QStringLiteral("null"));
    const QJsonObject frame = r.value(QStringLiteral("frame")).toObject();
    EXPECT_TRUE(frame.value(QStringLiteral("early")).toBool());
    EXPECT_FALSE(frame.value(QStringLiteral("openReassigned")).toBool());
    EXPECT_EQ(frame.value(QStringLiteral("open")).toString(), QStringLiteral("null"));
    EXPECT_EQ(frame.value(QStringLiteral("adFetch")).toString(), QStringLiteral("failed"));

    // The service worker is refused and the page went on; the notification permission is denied.
    EXPECT_EQ(r.value(QStringLiteral("sw")).toString(),
              QStringLiteral("rejected: ServiceWorker registration disabled for WebView test"));
    EXPECT_TRUE(r.value(QStringLiteral("afterSw")).toBool());
    EXPECT_EQ(r.value(QStringLiteral("notification")).toString(), QStringLiteral("denied"));

    // No ad request reached the server (fetch, image, frame), while the cross-site frame itself loaded.
    EXPECT_EQ(r.value(QStringLiteral("adFetch")).toString(), QStringLiteral("failed"));
    bool frameServed = false;
    for (const fakes::PageRequest &request : server.requests())
        frameServed |= request.host == server.frameHost() && request.path == QLatin1String("/frame");
    EXPECT_TRUE(frameServed);
    for (const fakes::PageRequest &request : server.adRequests())
        ADD_FAILURE() << "ad request reached the server: " << qPrintable(request.host + request.path);

    // The late banner is gone; the download link has no display and takes no pointer.
    EXPECT_TRUE(waitForProbe(QStringLiteral("document.querySelector('.ad-banner') === null"), true));
    EXPECT_EQ(probe(QStringLiteral("getComputedStyle(document.getElementById('download')).display")),
              QJsonValue(QStringLiteral("none")));
    EXPECT_EQ(probe(QStringLiteral("getComputedStyle(document.getElementById('download')).pointerEvents")),
              QJsonValue(QStringLiteral("none")));
    EXPECT_EQ(window->property("newWindows").toInt(), 0);
}

TEST_F(WebPlayerPageTest, PopupLinksAreCancelledWhileASameWindowLinkLeavesWithoutTheBeforeUnloadHandler) {
    openPlayerPage();
    const QString page = pageUrl();

    // target=_blank: cancelled before the page's own listener.
    probe(QStringLiteral("document.getElementById('blank').click()"));
    // A pointer press on a pop-under link: cancelled.
    probe(QStringLiteral("document.getElementById('popunder').dispatchEvent(new PointerEvent('pointerdown', "
                         "{bubbles: true, cancelable: true}))"));
    probe(QStringLiteral("document.getElementById('popunder').click()"));
    // A link to an ad host: the navigation is cancelled.
    probe(QStringLiteral("document.getElementById('adlink').click()"));
    // An attachment: the download is cancelled.
    probe(QStringLiteral("document.getElementById('attachment').click()"));
    // Only to see that none of the page's attempts gets through.
    testsupport::spinFor(1500);

    const QJsonObject r = results();
    EXPECT_FALSE(r.value(QStringLiteral("blankReached")).toBool());
    EXPECT_FALSE(r.value(QStringLiteral("popunderPointerReached")).toBool());
    EXPECT_EQ(pageUrl(), page);
    EXPECT_EQ(window->property("newWindows").toInt(), 0);
    for (const fakes::PageRequest &request : server.requests()) {
        EXPECT_NE(request.path, QStringLiteral("/other?via=blank"));
        EXPECT_NE(request.host, server.adHost()) << qPrintable(request.path);
    }
    auto *profile = qobject_cast<QQuickWebEngineProfile *>(WebPlayerPage::profileFor(&engine));
    ASSERT_NE(profile, nullptr);
    EXPECT_FALSE(QDir(profile->downloadPath()).exists(QStringLiteral("zen-attachment.bin")));

    // The late blocker run again installs nothing more.
    probe(WebPlayerPage::lateAdBlocker());
    // Only to see that nothing more happens.
    testsupport::spinFor(200);
    EXPECT_EQ(consoleLines().filter(QStringLiteral("Late ad blocker installed")).size(), 1) << qPrintable(
        consoleLines().join(QLatin1Char('\n')));

    // An ordinary link in the same window is followed; the page's before-unload handler never ran.
    probe(QStringLiteral("document.getElementById('same').click()"));
    ASSERT_TRUE(testsupport::spinUntil([&] { return pageUrl().endsWith(QLatin1String("/other?via=same")); }, 15000))
        << qPrintable(pageUrl());
    EXPECT_TRUE(waitForProbe(QStringLiteral("document.title"), QJsonValue(QStringLiteral("Other page: no"))));
}

// The harness itself: a *.test host reaches the page server, so an ad request that got through would be seen.
TEST_F(WebPlayerPageTest, TestHostsResolveToThePageServer) {
    open(QStringLiteral("http://player.unlisted.test:%1/embed/movie/5").arg(server.port()));
    EXPECT_TRUE(testsupport::spinUntil([&] {
        for (const fakes::PageRequest &request : server.requests())
            if (request.host == QLatin1String("player.unlisted.test")) return true;
        return false;
    }, 30000)) << requestLog().toStdString() << " error: " << screen()->property("errorMessage").toString().toStdString();
}

TEST_F(WebPlayerPageTest, TheAdvertisementWindowsProfileIsNotIntercepted) {
    ASSERT_TRUE(AdWindowOpener::open(&engine, server.url(QStringLiteral("/ads/probe"))));
    EXPECT_TRUE(testsupport::spinUntil([&] {
        for (const fakes::PageRequest &request : server.requests())
            if (request.path == QLatin1String("/ads/probe")) return true;
        return false;
    }, 30000));
}

TEST_F(WebPlayerPageTest, AMainFrameConnectionFailureShowsTheErrorViewAndRetryLoadsThePage) {
    // A loopback port that nothing listens on, until the retry.
    QTcpServer probePort;
    ASSERT_TRUE(probePort.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probePort.serverPort();
    probePort.close();
    fakes::WebPlayerPageServer::Options options;
    options.port = port;
    fakes::WebPlayerPageServer late(options);

    open(QStringLiteral("http://127.0.0.1:%1/embed/movie/9").arg(port));
    ASSERT_TRUE(testsupport::spinUntil([this] { return showingError(); }, 30000)) << "no error view";
    EXPECT_FALSE(loading());
    QQuickItem *error = item("webPlayerError");
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->isVisible());
    // The error view is what the window shows: black, with the white glyph and text in the middle.
    const auto whiteInTheMiddle = [](const QImage &shot) {
        int white = 0;
        for (int y = 240; y < 480; ++y)
            for (int x = 520; x < 760; ++x) white += QColor(shot.pixel(x, y)).lightness() > 240;
        return white;
    };
    QImage shot;
    EXPECT_TRUE(testsupport::spinUntil([&] {
        shot = window->grabWindow().scaled(1280, 720);
        return QColor(shot.pixel(40, 40)) == QColor(Qt::black) && whiteInTheMiddle(shot) > 300;
    }));
    save("web_player_error.png");
    EXPECT_EQ(QColor(shot.pixel(40, 40)), QColor(Qt::black));
    EXPECT_EQ(QColor(shot.pixel(1240, 680)), QColor(Qt::black));
    EXPECT_GT(whiteInTheMiddle(shot), 300);

    ASSERT_TRUE(late.start());
    QQuickItem *retry = item("webPlayerRetry");
    ASSERT_NE(retry, nullptr);
    QMetaObject::invokeMethod(retry, "clicked");
    EXPECT_FALSE(showingError());
    EXPECT_TRUE(loading());
    ASSERT_TRUE(testsupport::spinUntil([this] { return loadStopRuns() > 1 && !loading(); }, 30000));
    EXPECT_FALSE(showingError());
    EXPECT_TRUE(waitForProbe(QStringLiteral("document.title"), QJsonValue(QStringLiteral("Demo Player"))));
}

TEST_F(WebPlayerPageTest, FailuresThatAreNotTheMainPagesConnectionShowNoErrorView) {
    struct Case {
        const char *name;
        QString url;
    } cases[] = {
        // The player page carries a failing image and a blocked frame.
        {"failing image", server.moviePage(3).toString()},
        {"404 page", server.url(QStringLiteral("/no-such-page")).toString()},
        {"cancelled navigation", QStringLiteral("http://ads.adnet.test:%1/embed/movie/3").arg(server.port())},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        open(c.url);
        ASSERT_TRUE(testsupport::spinUntil([this] { return !loading(); }, 30000));
        // Only to see that no error view follows.
        testsupport::spinFor(500);
        EXPECT_FALSE(showingError());
        window.reset();
    }
    for (const fakes::PageRequest &request : server.requests()) EXPECT_NE(request.host, server.adHost());
}

TEST_F(WebPlayerPageTest, AnAddressThatIsNotAWebAddressShowsTheErrorViewWithoutLoading) {
    open(QStringLiteral("file:///etc/hostname"));
    EXPECT_TRUE(showingError());
    EXPECT_FALSE(loading());
    // Only to see that nothing is loaded later.
    testsupport::spinFor(300);
    EXPECT_TRUE(pageUrl().isEmpty()) << qPrintable(pageUrl());
}

TEST_F(WebPlayerPageTest, TheIndicatorGoesAtFullProgressBeforeTheLoadStoppedWorkEnds) {
    openPlayerPage();
    EXPECT_EQ(window->property("runsWhenLoaded").toInt(), 0);
    EXPECT_FALSE(loading());
}

TEST_F(WebPlayerPageTest, TheWakeLockIsHeldWhileOpenAndEscapeLeavesOnTheDesktop) {
    FakeWakeLock wakeLock;
    openPlayerPage();
    EXPECT_EQ(wakeLock.calls, QStringList{QStringLiteral("enable")});

    QSignalSpy pops(AppRouter::instance(), &AppRouter::popRequested);
    window->requestActivate();
    ASSERT_TRUE(testsupport::spinUntil([&] { return window->isActive(); }, 5000));
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_EQ(pops.size(), 1);

    window.reset();
    ASSERT_TRUE(testsupport::spinUntil([&] { return wakeLock.calls.size() == 2; }));
    EXPECT_EQ(wakeLock.calls.last(), QStringLiteral("disable"));
}

TEST_F(WebPlayerPageTest, OnATelevisionTheCursorClicksThePageOnce) {
    g_television = true;
    openPlayerPage();
    QObject *controller = screen()->property("controller").value<QObject *>();
    ASSERT_TRUE(testsupport::spinUntil([&] { return controller->property("mouseReady").toBool(); }));
    EXPECT_EQ(controller->property("cursorX").toReal(), 640);
    EXPECT_EQ(controller->property("cursorY").toReal(), 360);
    QQuickItem *keys = item("webPlayerKeys");
    ASSERT_NE(keys, nullptr);
    window->requestActivate();
    ASSERT_TRUE(testsupport::spinUntil([&] { return keys->hasActiveFocus(); }, 5000));

    QTest::keyPress(window.get(), Qt::Key_Return);
    QTest::keyRelease(window.get(), Qt::Key_Return);
    EXPECT_TRUE(waitForProbe(QStringLiteral("zenResults.clicks"), 1));
    // Only to see that no second click follows.
    testsupport::spinFor(500);
    EXPECT_EQ(probe(QStringLiteral("zenResults.clicks")), QJsonValue(1));
    // The page's own click handler ran, and its window.open gave nothing.
    EXPECT_EQ(results().value(QStringLiteral("openOnClick")).toString(), QStringLiteral("null"));

    // The clip plays under the cursor.
    EXPECT_TRUE(testsupport::spinUntil(
        [&] { return probe(QStringLiteral("document.getElementById('clip').currentTime > 1")).toBool(); }, 15000));
    // A held arrow moves the cursor on the cursor's ticks (waited for, not timed: a loaded machine may run them late).
    if (!window->isActive()) window->requestActivate();
    ASSERT_TRUE(testsupport::spinUntil([&] { return keys->hasActiveFocus(); }, 5000));
    QTest::keyPress(window.get(), Qt::Key_Down);
    EXPECT_TRUE(testsupport::spinUntil([&] { return controller->property("cursorY").toReal() > 360; }, 10000));
    QTest::keyRelease(window.get(), Qt::Key_Down);
    save("web_player_page.png");
}

}  // namespace
