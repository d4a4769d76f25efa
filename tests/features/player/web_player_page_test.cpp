// The web player screen in a real web engine against a hostile player page on loopback: the page defences in
// the main frame and in a cross-site frame, the error view and its retry, the loading indicator, the wake lock,
// leaving with Escape, and the television's virtual cursor. Screenshots stay in the build folder.
#include "features/ad_manager/presentation/ad_window_opener.h"
#include "core/platform/web_engine_library.h"
#include "features/player/presentation/web_player_defences.h"
#include "features/player/presentation/video_embed_player_controller.h"
#include "features/player/presentation/web_player_page.h"

#include "core/platform/engine_host.h"
#include "core/platform/wake_lock_client.h"
#include "core/router/app_router.h"
#include "core/time/app_clock.h"
#include "engine/channels.h"
#include "fakes/web_player_pages.h"
#include "support/event_loop.h"
#include "support/quick_items.h"
#include "support/web_page_requests.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QtWebEngineQuick/QQuickWebEngineProfile>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <signal.h>

namespace {

using testsupport::findNamedItem;

bool g_television = false;
}

extern "C" __attribute__((visibility("default"))) bool is_tv() { return g_television; }

// What a desktop program registered for a private scheme would be handed.
class SchemeHandler : public QObject {
    Q_OBJECT
public:
    explicit SchemeHandler(const QString &scheme) : m_scheme(scheme) {
        QDesktopServices::setUrlHandler(scheme, this, "handle");
    }
    ~SchemeHandler() override { QDesktopServices::unsetUrlHandler(m_scheme); }

    QStringList urls;

public slots:
    void handle(const QUrl &url) { urls.append(url.toString()); }

private:
    QString m_scheme;
};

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
    // The page's console as the screen's view hands it on; off, nothing but the screen listens to it.
    property bool listenToConsole: true
    property var consoleLines: []
    // The answer to the probe numbered probeAnswered: a late answer of an earlier probe is never read for a later one.
    property string probeResult
    property int probeAnswered: 0
    property int newWindows: 0
    // loadStopRuns when the indicator first went away.
    property int runsWhenLoaded: -1
    // The address of every navigation the view asked about (the screen's answer is not read back: the request's
    // answer is write-only but for a deprecated property; what a refusal leaves is checked instead), every failed
    // load ("<address> <domain> <code>"), and how often the indicator came on.
    property var navigations: []
    property var failures: []
    // Every load's status change ("<status> <address>").
    property var loads: []
    property int indicatorShows: 0
    property alias screen: screen

    function probe(serial, script) {
        screen.evaluate(script, function(result) { win.noteProbe(serial, result) })
    }
    // In the screen's own script world.
    function probeScriptWorld(serial, script) {
        screen.web.runJavaScript(script, WebPlayerPage.scriptWorld, function(result) { win.noteProbe(serial, result) })
    }
    function noteProbe(serial, result) {
        win.probeResult = JSON.stringify(result === undefined ? null : result)
        win.probeAnswered = serial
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
        // After the screen's own handler: the screen has answered once this is recorded.
        function onNavigationRequested(request) {
            win.navigations = win.navigations.concat([String(request.url)])
        }
        function onLoadingChanged(info) {
            if (info.status === WebEngineView.LoadFailedStatus)
                win.failures = win.failures.concat([String(info.url) + " " + info.errorDomain + " " + info.errorCode])
            win.loads = win.loads.concat([info.status + " " + String(info.url)])
        }
    }
    Connections {
        target: screen.indicator
        function onVisibleChanged() {
            if (screen.indicator.visible)
                win.indicatorShows++
        }
    }
    // Every request of the page for a dialog, a chooser or a menu, after the screen's own handler: its kind and
    // whether the screen answered it ("answered") or left it to the engine ("left").
    property var dialogs: []
    function noteDialog(kind, request) {
        win.dialogs = win.dialogs.concat([kind + " " + (request.accepted ? "answered" : "left")])
    }
    // Connected once the screen is complete, after its own handlers.
    property bool screenComplete: false
    Component.onCompleted: Qt.callLater(function() { win.screenComplete = true })
    Connections {
        target: win.screenComplete ? screen.web : null
        function onJavaScriptDialogRequested(request) { win.noteDialog("javascript", request) }
        function onAuthenticationDialogRequested(request) { win.noteDialog("authentication", request) }
        function onFileDialogRequested(request) { win.noteDialog("file", request) }
        function onContextMenuRequested(request) { win.noteDialog("menu", request) }
    }
    Connections {
        target: win.listenToConsole ? screen.web : null
        function onJavaScriptConsoleMessage(level, message, lineNumber, sourceID) {
            win.consoleLines = win.consoleLines.concat([String(message)])
        }
    }
    Connections {
        target: screen.web
        function onNewWindowRequested(request) { win.newWindows++ }
    }
}
)QML";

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
        ASSERT_TRUE(hostile.start());
    }
    void TearDown() override {
        window.reset();
        AdWindowOpener::close();
        testsupport::spinFor(50);
        g_television = false;
        WebPlayerDefences::setAdDomainsForTesting(std::nullopt);
        WebEngineLibrary::setPathForTesting(std::nullopt);
        AppClock::useSystemClock();
    }

    // The screen on `url` in a window of its own.
    void open(const QString &url, bool listenToConsole = true) {
        QQmlComponent component(&engine);
        component.setData(kHarness, QUrl(QStringLiteral("qrc:/web_player_harness.qml")));
        QObject *object = component.createWithInitialProperties(
            {{QStringLiteral("url"), url}, {QStringLiteral("listenToConsole"), listenToConsole}});
        ASSERT_NE(object, nullptr) << component.errorString().toStdString();
        window.reset(qobject_cast<QQuickWindow *>(object));
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    QObject *screen() const { return window->property("screen").value<QObject *>(); }
    QQuickItem *item(const char *name) const { return findNamedItem(window->contentItem(), QString::fromLatin1(name)); }
    bool loading() const { return screen()->property("loading").toBool(); }
    QStringList navigations() const { return window->property("navigations").toStringList(); }
    QStringList failures() const { return window->property("failures").toStringList(); }
    QStringList loads() const { return window->property("loads").toStringList(); }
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
    QJsonValue probe(const QString &script, const char *how = "probe") {
        const int serial = ++m_probes;
        QMetaObject::invokeMethod(window.get(), how, Q_ARG(QVariant, serial), Q_ARG(QVariant, script));
        if (!testsupport::spinUntil([&] { return window->property("probeAnswered").toInt() == serial; }, 10000))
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

    // Pages of a test's own on loopback; a *.test host reaches it as well.
    QString hostileUrl(const QString &host, const QString &path) const {
        return QStringLiteral("http://%1:%2%3").arg(host).arg(hostile.port()).arg(path);
    }
    void hostilePage(const QString &path, QByteArray html) {
        html.replace("PORT", QByteArray::number(hostile.port()));
        hostile.page(path, fakes::PageReply::html(html));
    }
    QStringList hostileRequests() const {
        QStringList lines;
        for (const fakes::PageRequest &request : hostile.requests()) lines.append(request.host + request.path);
        return lines;
    }

    QQmlEngine engine;
    fakes::WebPlayerPageServer server;
    fakes::PageServer hostile;
    std::unique_ptr<QQuickWindow> window;
    // The number of the last probe asked.
    int m_probes = 0;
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

    // The late blocker run again where the screen runs it installs nothing more.
    probe(WebPlayerPage::lateAdBlocker(), "probeScriptWorld");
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

TEST_F(WebPlayerPageTest, TheAdvertisementWindowsProfileDoesNotBlockAds) {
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

    // The picture: the clip's colour bars over most of the window, and the cursor's white disc where the cursor
    // stands (left of its pointer glyph, which fills the disc's right half).
    const QPointF disc(controller->property("cursorX").toReal() - 7, controller->property("cursorY").toReal() + 2);
    const auto barsShown = [](const QImage &shot) {
        int samples = 0, coloured = 0;
        for (int y = 0; y < shot.height(); y += 8)
            for (int x = 0; x < shot.width(); x += 8, ++samples)
                coloured += QColor(shot.pixel(x, y)).hsvSaturation() > 150;
        return coloured > samples / 2;
    };
    QImage shot;
    EXPECT_TRUE(testsupport::spinUntil([&] {
        shot = window->grabWindow().scaled(window->size());
        return barsShown(shot) && QColor(shot.pixel(disc.toPoint())) == QColor(Qt::white);
    })) << "the cursor's disc at " << disc.x() << "," << disc.y() << " is "
        << qPrintable(QColor(shot.pixel(disc.toPoint())).name());
    save("web_player_page.png");
}


// Pages that try to hand a private scheme to a desktop program: links in the page, in a cross-site frame and
// aimed at that frame, window.open (also a pristine one of a fresh frame) and addresses set by scripts. The engine
// drops a refused address without a word, so after each attempt the page asks its server for /marker?after=NAME
// from the same frame, once the attempt's own work in the page is done: when the server sees that, the attempt
// has long been handed to the engine.
constexpr char kSchemesPage[] = R"HTML(<!doctype html>
<html><head><meta charset="utf-8"><title>Schemes</title>
<style>
body { margin: 0; background: #111; }
.hit { position: absolute; left: 20px; display: block; width: 240px; height: 60px; background: #468; color: #fff; }
iframe { position: absolute; left: 400px; top: 20px; width: 400px; height: 300px; border: 0; }
</style>
<script>
window.zenResults = { frameReady: false };
window.addEventListener('message', function (e) { if (e.data === 'ready') zenResults.frameReady = true; });
function zenMark(name) { setTimeout(function () { fetch('/marker?after=' + name); }, 0); }
function zenOpen() {
  try { zenResults.open = String(window.open('zenprobe://window-open')); } catch (e) { zenResults.open = 'threw'; }
  try {
    var f = document.createElement('iframe');
    f.style.display = 'none';
    document.body.appendChild(f);
    zenResults.pristineOpen = String(f.contentWindow.open('zenprobe://pristine-open'));
  } catch (e) { zenResults.pristineOpen = 'threw'; }
  zenMark('window-open');
}
</script></head>
<body>
<a id="main" class="hit" style="top: 20px" href="zenprobe://main-link" onclick="zenMark('main-link')">main</a>
<a id="targeted" class="hit" style="top: 100px" href="zenprobe://targeted-link" target="probeframe"
   onclick="zenMark('targeted-link')">targeted</a>
<button id="opener" class="hit" style="top: 180px" onclick="zenOpen()">open</button>
<iframe name="probeframe" src="http://frame.unlisted.test:PORT/schemes-frame"></iframe>
</body></html>
)HTML";

constexpr char kSchemesFrame[] = R"HTML(<!doctype html>
<html><head><meta charset="utf-8"><title>Frame</title>
<script>
function zenMark(name) { setTimeout(function () { fetch('/marker?after=' + name); }, 0); }
</script></head>
<body style="margin: 0; background: #234">
<a id="framelink" style="position: absolute; left: 0; top: 0; width: 400px; height: 150px; display: block; color: #fff"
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

TEST_F(WebPlayerPageTest, NoFrameHandsAPrivateSchemeToADesktopProgram) {
    SchemeHandler handler(QStringLiteral("zenprobe"));
    hostilePage(QStringLiteral("/schemes"), kSchemesPage);
    hostilePage(QStringLiteral("/schemes-frame"), kSchemesFrame);
    open(hostileUrl(QStringLiteral("127.0.0.1"), QStringLiteral("/schemes")));
    ASSERT_TRUE(testsupport::spinUntil([this] { return loadStopRuns() > 0; }, 30000)) << "the page did not load";
    ASSERT_TRUE(waitForProbe(QStringLiteral("zenResults.frameReady"), true, 20000))
        << hostileRequests().join(QLatin1Char('\n')).toStdString();
    window->requestActivate();
    ASSERT_TRUE(testsupport::spinUntil([&] { return window->isActive(); }, 5000));

    // The page's marker after an attempt, or the address handed on.
    const auto settled = [&](const char *name, const QString &address) {
        const QString marker = QStringLiteral("/marker?after=") + QString::fromLatin1(name);
        return testsupport::spinUntil([&] {
            return handler.urls.contains(address) || hostileRequests().filter(marker).size() > 0;
        }, 15000);
    };
    const auto click = [&](QPoint point) {
        QTest::mouseMove(window.get(), point);
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, point);
    };

    struct Step {
        const char *name;
        const char *address;
        std::function<void()> act;
    } steps[] = {
        // window.open from a click: the page's and a fresh frame's.
        {"window-open", "zenprobe://window-open", [&] { click({140, 210}); }},
        {"main-link", "zenprobe://main-link", [&] { click({140, 50}); }},
        {"frame-link", "zenprobe://frame-link", [&] { click({600, 80}); }},
        {"targeted-link", "zenprobe://targeted-link", [&] { click({140, 130}); }},
        {"frame-script", "zenprobe://frame-script", [&] { probe(QStringLiteral("frames[0].postMessage('go', '*')")); }},
        {"main-script", "zenprobe://main-script",
         [&] { probe(QStringLiteral("location.href = 'zenprobe://main-script'; zenMark('main-script')")); }},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_TRUE(settled(step.name, QString::fromLatin1(step.address)))
            << hostileRequests().join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_EQ(results().value(QStringLiteral("open")).toString(), QStringLiteral("null"));
    EXPECT_EQ(results().value(QStringLiteral("pristineOpen")).toString(), QStringLiteral("null"));
    // One more round trip to the page: whatever the engine still had in hand has come out by now.
    EXPECT_EQ(probe(QStringLiteral("document.title")), QJsonValue(QStringLiteral("Schemes")));
    EXPECT_TRUE(handler.urls.isEmpty()) << handler.urls.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(window->property("newWindows").toInt(), 0);
    // The page and its frame stayed where they were.
    EXPECT_TRUE(pageUrl().endsWith(QLatin1String("/schemes"))) << qPrintable(pageUrl());
    EXPECT_EQ(probe(QStringLiteral("document.querySelector('iframe') !== null")), QJsonValue(true));
}


// Ad hosts written as the engine accepts them: with the DNS root's dot, in capitals, internationalised. An
// unlisted host written the same way does reach the server, so the rule that sends *.test there holds for them.
constexpr char kHostFormsPage[] = R"HTML(<!doctype html>
<html><head><meta charset="utf-8"><title>Host forms</title>
<script>
window.zenResults = {};
function zenFetch(name, address) {
  fetch(address).then(function () { zenResults[name] = 'answered'; }, function () { zenResults[name] = 'failed'; });
}
zenFetch('rootDot', 'http://ads.adnet.test.:PORT/hostforms/root-dot');
zenFetch('upperRootDot', 'http://ADS.ADNET.TEST.:PORT/hostforms/upper-root-dot');
zenFetch('idn', 'http://cdn.rekl\u00e4me.test:PORT/hostforms/idn');
zenFetch('idnRootDot', 'http://cdn.REKL\u00c4ME.test.:PORT/hostforms/idn-root-dot');
zenFetch('control', 'http://player.unlisted.test.:PORT/hostforms/control');
</script></head>
<body>
<img src="http://ads.adnet.test.:PORT/hostforms/image.png" width="1" height="1" alt="">
<iframe src="http://www.adnet.test.:PORT/hostforms/frame"></iframe>
</body></html>
)HTML";

TEST_F(WebPlayerPageTest, AdHostsAreBlockedWhateverFormTheirNameIsWrittenIn) {
    WebPlayerDefences::setAdDomainsForTesting(WebPlayerDefences::parseDomains(QStringLiteral("adnet.test, rekl\u00e4me.test")));
    hostile.setHandler([](const fakes::PageRequest &) {
        fakes::PageReply reply = fakes::PageReply::of("text/plain", "reached");
        reply.extraHeaders = "Access-Control-Allow-Origin: *\r\n";
        return reply;
    });
    hostilePage(QStringLiteral("/hostforms"), kHostFormsPage);
    open(hostileUrl(QStringLiteral("127.0.0.1"), QStringLiteral("/hostforms")));
    const QStringList names{QStringLiteral("rootDot"), QStringLiteral("upperRootDot"), QStringLiteral("idn"),
                            QStringLiteral("idnRootDot"), QStringLiteral("control")};
    ASSERT_TRUE(testsupport::spinUntil([&] {
        const QJsonObject r = results();
        for (const QString &name : names)
            if (!r.contains(name)) return false;
        return true;
    }, 30000)) << QJsonDocument(results()).toJson().constData();
    const QJsonObject r = results();
    EXPECT_EQ(r.value(QStringLiteral("control")).toString(), QStringLiteral("answered"))
        << hostileRequests().join(QLatin1Char('\n')).toStdString();
    for (const QString &name : names.mid(0, 4)) EXPECT_EQ(r.value(name).toString(), QStringLiteral("failed")) << qPrintable(name);

    // A main-frame navigation to such a host is refused as well.
    probe(QStringLiteral("location.href = 'http://WWW.ADNET.TEST.:%1/hostforms/landing'").arg(hostile.port()));
    ASSERT_TRUE(testsupport::spinUntil([&] {
        return !navigations().filter(QStringLiteral("/hostforms/landing"), Qt::CaseInsensitive).isEmpty();
    }, 15000)) << navigations().join(QLatin1Char('\n')).toStdString();
    probe(QStringLiteral("1"));
    // Refused: the page stays, and no load of the landing started or failed.
    EXPECT_TRUE(pageUrl().endsWith(QLatin1String("/hostforms"))) << qPrintable(pageUrl());
    EXPECT_TRUE(failures().filter(QStringLiteral("landing"), Qt::CaseInsensitive).isEmpty())
        << failures().join(QLatin1Char('\n')).toStdString();
    for (const fakes::PageRequest &request : hostile.requests()) {
        const QString host = request.host.toLower();
        EXPECT_FALSE(host.contains(QLatin1String("adnet.test")) || host.contains(QLatin1String("reklme")))
            << "ad request reached the server: " << qPrintable(request.host + request.path);
    }
}


// A page that keeps trying to leave for an ad host. It counts the observers registered on it.
constexpr char kRedirectsPage[] = R"HTML(<!doctype html>
<html><head><meta charset="utf-8"><title>Redirects</title>
<script>
window.zenObserved = 0;
(function () {
  var observe = MutationObserver.prototype.observe;
  MutationObserver.prototype.observe = function () { window.zenObserved++; return observe.apply(this, arguments); };
})();
function zenStyles() {
  var n = 0, all = document.querySelectorAll('style');
  for (var i = 0; i < all.length; ++i) if (all[i].textContent.indexOf('/dl/movie/') !== -1) n++;
  return n;
}
</script></head>
<body><a id="download" href="/dl/movie/1">Download</a></body></html>
)HTML";

TEST_F(WebPlayerPageTest, RefusedRedirectsRunTheLoadStoppedPassOnceAndNeverShowTheIndicator) {
    hostilePage(QStringLiteral("/redirects"), kRedirectsPage);
    open(hostileUrl(QStringLiteral("127.0.0.1"), QStringLiteral("/redirects")));
    ASSERT_TRUE(testsupport::spinUntil([this] { return loadStopRuns() > 0 && !loading(); }, 30000));
    const QJsonValue observers = probe(QStringLiteral("zenObserved"));
    EXPECT_EQ(probe(QStringLiteral("zenStyles()")), QJsonValue(1));
    const int shows = window->property("indicatorShows").toInt();

    constexpr int kAttempts = 100;
    for (int i = 1; i <= kAttempts; ++i) {
        probe(QStringLiteral("location.href = 'http://ads.adnet.test:%1/landing?n=%2'").arg(hostile.port()).arg(i));
        ASSERT_TRUE(testsupport::spinUntil([&] {
            return navigations().filter(QStringLiteral("http://ads.adnet.test")).size() >= i;
        }, 15000)) << "attempt " << i << "\n" << navigations().join(QLatin1Char('\n')).toStdString();
    }
    // Navigations within the document start no load.
    probe(QStringLiteral("location.hash = '#chapter'; history.pushState({}, '', '/redirects?pushed'); 1"));
    ASSERT_TRUE(testsupport::spinUntil([this] { return !loading(); }, 15000));
    // Evaluated after whatever the screen asked of the page meanwhile.
    EXPECT_EQ(probe(QStringLiteral("zenStyles()")), QJsonValue(1));
    EXPECT_EQ(probe(QStringLiteral("zenObserved")), observers);
    EXPECT_EQ(loadStopRuns(), 1);
    EXPECT_EQ(window->property("indicatorShows").toInt(), shows);
    EXPECT_TRUE(pageUrl().endsWith(QLatin1String("/redirects?pushed"))) << qPrintable(pageUrl());
    // Every attempt was refused: none started a load that failed, none reached the server.
    EXPECT_TRUE(failures().filter(QStringLiteral("adnet.test")).isEmpty()) << failures().join(QLatin1Char('\n')).toStdString();
    for (const fakes::PageRequest &request : hostile.requests())
        EXPECT_FALSE(request.host.toLower().contains(QLatin1String("adnet.test"))) << qPrintable(request.host + request.path);
    EXPECT_EQ(probe(QStringLiteral("getComputedStyle(document.getElementById('download')).display")),
              QJsonValue(QStringLiteral("none")));
}


TEST_F(WebPlayerPageTest, WithoutItsDefencesThePageIsNotLoadedAndTheErrorViewSaysWhy) {
    WebEngineLibrary::setPathForTesting(QDir::temp().filePath(QStringLiteral("zen-no-such-folder/libAppWebEngine.so")));
    open(server.moviePage(4).toString());
    EXPECT_TRUE(showingError());
    EXPECT_FALSE(loading());
    // Nothing was asked of the page's address: the view has none.
    EXPECT_TRUE(pageUrl().isEmpty()) << qPrintable(pageUrl());
    const QString reason = screen()->property("errorReason").toString();
    EXPECT_TRUE(reason.contains(QLatin1String("libAppWebEngine.so"))) << qPrintable(reason);
    QQuickItem *shown = item("webPlayerErrorReason");
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->property("text").toString(), reason);

    // Retry does not load the page either.
    QQuickItem *retry = item("webPlayerRetry");
    ASSERT_NE(retry, nullptr);
    QMetaObject::invokeMethod(retry, "clicked");
    EXPECT_TRUE(showingError());
    EXPECT_TRUE(pageUrl().isEmpty()) << qPrintable(pageUrl());
    // The picture: the error view on black, its white heading and reason in the middle and Retry in the accent.
    const QPointF retryAt = retry->mapToScene(QPointF(10, retry->height() / 2));
    const auto errorShown = [&](const QImage &shot) {
        int white = 0;
        for (int y = int(shot.height() * 0.4); y < int(shot.height() * 0.6); ++y)
            for (int x = 0; x < shot.width(); ++x) white += QColor(shot.pixel(x, y)).lightness() > 200;
        const QColor accent(shot.pixel(retryAt.toPoint()));
        return QColor(shot.pixel(10, 10)) == QColor(Qt::black) &&
               QColor(shot.pixel(shot.width() - 10, shot.height() - 10)) == QColor(Qt::black) && white > 300 &&
               accent.hsvSaturation() > 150 && accent.value() > 150;
    };
    QImage shot;
    EXPECT_TRUE(testsupport::spinUntil([&] {
        shot = window->grabWindow().scaled(window->size());
        return errorShown(shot);
    })) << "Retry shows " << qPrintable(QColor(shot.pixel(retryAt.toPoint())).name());
    save("web_player_no_defences.png");
    EXPECT_TRUE(server.requests().isEmpty()) << requestLog().toStdString();
}

// A page whose button puts its stage into the element full screen; the button is pressed with a key through the
// view (a user's gesture, which the full screen needs).
constexpr char kFullScreenPage[] = R"HTML(<!doctype html>
<html><head><meta charset="utf-8"><title>Full screen</title></head>
<body style="margin: 0; background: #000">
<div id="stage" style="position: absolute; left: 0; top: 0; width: 100%; height: 100%; background: #345">
<button id="full" onclick="document.getElementById('stage').requestFullscreen()">Full screen</button>
</div>
</body></html>
)HTML";

TEST_F(WebPlayerPageTest, EscapeLeavesThePagesFullScreenBeforeItLeavesThePlayer) {
    hostilePage(QStringLiteral("/fullscreen"), kFullScreenPage);
    open(hostileUrl(QStringLiteral("127.0.0.1"), QStringLiteral("/fullscreen")));
    ASSERT_TRUE(testsupport::spinUntil([this] { return loadStopRuns() > 0 && !loading(); }, 30000));
    QSignalSpy pops(AppRouter::instance(), &AppRouter::popRequested);
    window->requestActivate();
    ASSERT_TRUE(testsupport::spinUntil([&] { return window->isActive(); }, 5000));
    auto *web = qobject_cast<QQuickItem *>(screen()->property("web").value<QObject *>());
    ASSERT_NE(web, nullptr);
    web->forceActiveFocus();
    ASSERT_TRUE(testsupport::spinUntil([&] { return web->hasActiveFocus(); }, 5000));
    ASSERT_TRUE(waitForProbe(QStringLiteral("document.getElementById('full').focus(); document.activeElement.id"),
                             QJsonValue(QStringLiteral("full"))));

    // The view takes the full screen as the engine grants it, before the page hears of it; both are waited for as
    // long as a loaded machine may take to pass the key to the page.
    QTest::keyClick(window.get(), Qt::Key_Return);
    ASSERT_TRUE(testsupport::spinUntil([&] { return web->property("isFullScreen").toBool(); }, 30000));
    ASSERT_TRUE(waitForProbe(QStringLiteral("document.fullscreenElement !== null"), true, 30000));
    EXPECT_EQ(pops.size(), 0);

    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_TRUE(testsupport::spinUntil([&] { return !web->property("isFullScreen").toBool(); }, 30000));
    EXPECT_TRUE(waitForProbe(QStringLiteral("document.fullscreenElement === null"), true, 30000));
    EXPECT_EQ(pops.size(), 0);

    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_EQ(pops.size(), 1);
}


// A loopback port that fails the page in a chosen way: nothing listens, the connection is accepted and never
// answered, or the request is read and the connection reset.
class FailingPort : public QObject {
public:
    enum class Kind { Closed, Silent, Reset };

    explicit FailingPort(Kind kind) {
        if (!m_server.listen(QHostAddress::LocalHost, 0)) return;
        m_port = m_server.serverPort();
        if (kind == Kind::Closed) {
            m_server.close();
            return;
        }
        connect(&m_server, &QTcpServer::newConnection, this, [this, kind] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                ++m_connections;
                if (kind == Kind::Silent) continue;
                // Closed with the request unread: the close is a reset.
                connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->abort(); });
            }
        });
    }
    quint16 port() const { return m_port; }
    int connections() const { return m_connections; }

private:
    QTcpServer m_server;
    quint16 m_port = 0;
    int m_connections = 0;
};

TEST_F(WebPlayerPageTest, NetworkFailuresOfTheMainPageShowTheErrorViewWithRetry) {
    struct Case {
        const char *name;
        FailingPort::Kind kind;
    } cases[] = {
        {"closed port", FailingPort::Kind::Closed},
        {"reset connection", FailingPort::Kind::Reset},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FailingPort port(c.kind);
        ASSERT_NE(port.port(), 0);
        open(QStringLiteral("http://127.0.0.1:%1/embed/movie/9").arg(port.port()));
        EXPECT_TRUE(testsupport::spinUntil([this] { return showingError(); }, 30000))
            << failures().join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(loading());
        QQuickItem *retry = item("webPlayerRetry");
        ASSERT_NE(retry, nullptr);
        EXPECT_TRUE(retry->isVisible());
        window.reset();
    }
}

// A page reached by a form's post, left for another, and gone back to: the engine does not post the form again
// by itself, and with the answer not kept (every answer here is no-store) the load fails as a cache miss, which
// the engine files under its internal domain, not a network one.
TEST_F(WebPlayerPageTest, GoingBackToAPostedPageThatWasNotKeptShowsTheErrorView) {
    hostilePage(QStringLiteral("/form"), "<!doctype html><title>Form</title>"
                                         "<form method=\"post\" action=\"/posted\"><input name=\"q\" value=\"1\"></form>");
    hostilePage(QStringLiteral("/posted"), "<!doctype html><title>Posted</title>");
    hostilePage(QStringLiteral("/next"), "<!doctype html><title>Next</title>");
    open(hostileUrl(QStringLiteral("127.0.0.1"), QStringLiteral("/form")));
    ASSERT_TRUE(waitForProbe(QStringLiteral("document.title"), QJsonValue(QStringLiteral("Form")), 30000));
    probe(QStringLiteral("document.forms[0].submit(); 1"));
    ASSERT_TRUE(waitForProbe(QStringLiteral("document.title"), QJsonValue(QStringLiteral("Posted")), 30000));
    probe(QStringLiteral("location.href = '/next'; 1"));
    ASSERT_TRUE(waitForProbe(QStringLiteral("document.title"), QJsonValue(QStringLiteral("Next")), 30000));
    EXPECT_FALSE(showingError());

    probe(QStringLiteral("history.back(); 1"));
    EXPECT_TRUE(testsupport::spinUntil([this] { return showingError(); }, 30000))
        << failures().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(loading());
    // The failure this is about: a cache miss in the internal domain.
    EXPECT_FALSE(failures().filter(QStringLiteral("/posted 1 -400")).isEmpty())
        << failures().join(QLatin1Char('\n')).toStdString();
    QQuickItem *retry = item("webPlayerRetry");
    ASSERT_NE(retry, nullptr);
    EXPECT_TRUE(retry->isVisible());
}

// Whether the screen still waits for the answer of the page's server.
bool awaitingPage(QObject *screen) {
    QObject *controller = screen->property("controller").value<QObject *>();
    bool awaiting = false;
    QMetaObject::invokeMethod(controller, "awaitingPage", Q_RETURN_ARG(bool, awaiting));
    return awaiting;
}

// On the manual clock, which stands still from the open on: a server that takes the connection and never answers
// gets the bound, then the error view with Retry; Retry asks the server again and waits the whole bound afresh.
TEST_F(WebPlayerPageTest, APageWhoseServerNeverAnswersEndsInTheErrorViewAfterTheBound) {
    AppClock::useManualClock(1'000'000);
    FailingPort port(FailingPort::Kind::Silent);
    ASSERT_NE(port.port(), 0);
    open(QStringLiteral("http://127.0.0.1:%1/embed/movie/9").arg(port.port()));
    ASSERT_TRUE(testsupport::spinUntil([&] { return port.connections() >= 1; }, 30000));
    EXPECT_TRUE(awaitingPage(screen()));
    EXPECT_TRUE(loading());

    AppClock::advance(VideoEmbedPlayerController::kPageAnswerMs - 1);
    EXPECT_FALSE(showingError());
    EXPECT_TRUE(loading());
    AppClock::advance(1);
    EXPECT_TRUE(showingError());
    EXPECT_FALSE(loading());
    QQuickItem *retry = item("webPlayerRetry");
    ASSERT_NE(retry, nullptr);
    EXPECT_TRUE(retry->isVisible());

    const int connections = port.connections();
    QMetaObject::invokeMethod(retry, "clicked");
    EXPECT_FALSE(showingError());
    EXPECT_TRUE(loading());
    ASSERT_TRUE(testsupport::spinUntil([&] { return port.connections() > connections && awaitingPage(screen()); },
                                       30000))
        << port.connections();
    AppClock::advance(VideoEmbedPlayerController::kPageAnswerMs - 1);
    EXPECT_FALSE(showingError());
    AppClock::advance(1);
    EXPECT_TRUE(showingError()) << loads().join(QLatin1Char('\n')).toStdString() << "\n"
                                << navigations().join(QLatin1Char('\n')).toStdString() << "\nrequest "
                                << screen()->property("pageRequest").toString().toStdString();
    EXPECT_FALSE(loading());
}

// A page whose server answered is not cut off by the bound while one of its images never comes.
TEST_F(WebPlayerPageTest, APageThatAnsweredIsNotCutOffWhileOneOfItsPartsNeverComes) {
    AppClock::useManualClock(1'000'000);
    FailingPort images(FailingPort::Kind::Silent);
    ASSERT_NE(images.port(), 0);
    hostilePage(QStringLiteral("/hanging-image"),
                "<!doctype html><html><head><title>Hanging image</title></head><body>"
                "<img src=\"http://127.0.0.1:" + QByteArray::number(images.port()) + "/poster.png\"></body></html>");
    open(hostileUrl(QStringLiteral("127.0.0.1"), QStringLiteral("/hanging-image")));
    ASSERT_TRUE(testsupport::spinUntil([&] { return images.connections() >= 1 && !awaitingPage(screen()); }, 30000));

    AppClock::advance(VideoEmbedPlayerController::kPageAnswerMs * 2);
    EXPECT_FALSE(showingError());
    // The page is still the one that answered (its script may answer late on a busy machine).
    EXPECT_TRUE(waitForProbe(QStringLiteral("document.title"), QJsonValue(QStringLiteral("Hanging image")), 30000));
    EXPECT_FALSE(showingError());
}


// A page that sets the markers of the screen's once-per-document scripts before they run: in its own window for
// the pass after the load, and in a frame's window before that frame's first document comes (which keeps the
// window of the frame's initial empty document).
constexpr char kMarkersPage[] = R"HTML(<!doctype html>
<html><head><meta charset="utf-8"><title>Markers</title>
<script>
window.__zentaphorLateAdBlocker = true;
window.__zentaphorDownloadLinks = true;
window.__zentaphorDownloadLinkStyle = true;
window.zenResults = {};
window.addEventListener('message', function (e) { zenResults.frame = e.data; });
</script></head>
<body>
<div class="ad-slot" id="slot">Sponsored</div>
<a id="download" href="/dl/movie/1">Download</a>
<script>
var frame = document.createElement('iframe');
document.body.appendChild(frame);
frame.contentWindow.__zentaphorEarlyAdBlocker = true;
frame.contentWindow.__zentaphorServiceWorkerBlocked = true;
frame.src = '/markers-frame';
</script>
</body></html>
)HTML";

// The frame reports whether a target=_blank click was cancelled and what its service-worker registration got.
constexpr char kMarkersFrame[] = R"HTML(<!doctype html>
<html><head><meta charset="utf-8"><title>Frame</title></head>
<body>
<a id="blank" href="/elsewhere" target="_blank">elsewhere</a>
<script>
var click = new MouseEvent('click', {bubbles: true, cancelable: true});
document.getElementById('blank').dispatchEvent(click);
var report = { blankCancelled: click.defaultPrevented };
navigator.serviceWorker.register('/sw.js').then(function () { report.sw = 'registered'; },
                                                function (e) { report.sw = 'rejected: ' + e.message; })
  .then(function () { parent.postMessage(report, '*'); });
</script>
</body></html>
)HTML";

TEST_F(WebPlayerPageTest, APageCannotSkipTheDefencesBySettingTheirMarkers) {
    hostilePage(QStringLiteral("/markers"), kMarkersPage);
    hostilePage(QStringLiteral("/markers-frame"), kMarkersFrame);
    open(hostileUrl(QStringLiteral("127.0.0.1"), QStringLiteral("/markers")));
    ASSERT_TRUE(testsupport::spinUntil([this] { return !loading(); }, 30000));

    // The pass after the load ran all the same: the ad element is gone and the download link hidden.
    EXPECT_TRUE(testsupport::spinUntil([this] { return loadStopRuns() > 0; }, 10000));
    EXPECT_EQ(loadStopRuns(), 1);
    EXPECT_TRUE(waitForProbe(QStringLiteral("document.getElementById('slot') === null"), true));
    EXPECT_EQ(probe(QStringLiteral("getComputedStyle(document.getElementById('download')).display")),
              QJsonValue(QStringLiteral("none")));
    EXPECT_EQ(probe(QStringLiteral("document.getElementById('download').style.getPropertyValue('pointer-events')")),
              QJsonValue(QStringLiteral("none")));

    // The frame got its guards and its service-worker blocker.
    ASSERT_TRUE(waitForProbe(QStringLiteral("zenResults.frame !== undefined"), true, 20000))
        << hostileRequests().join(QLatin1Char('\n')).toStdString();
    const QJsonObject frame = results().value(QStringLiteral("frame")).toObject();
    EXPECT_TRUE(frame.value(QStringLiteral("blankCancelled")).toBool());
    EXPECT_EQ(frame.value(QStringLiteral("sw")).toString(),
              QStringLiteral("rejected: ServiceWorker registration disabled for WebView test"));
}

// Page addresses that the screen itself refuses: a redirect to a private scheme or to an ad host, and an ad host.
TEST_F(WebPlayerPageTest, APageAddressThatIsItselfRefusedShowsTheErrorViewAndRetryAsksAgain) {
    SchemeHandler handler(QStringLiteral("zenprobe"));
    const auto redirect = [](const QByteArray &to) {
        fakes::PageReply reply = fakes::PageReply::html("moved");
        reply.status = "302 Found";
        reply.extraHeaders = "Location: " + to + "\r\n";
        return reply;
    };
    hostile.page(QStringLiteral("/to-private"), redirect("zenprobe://launch"));
    hostile.page(QStringLiteral("/to-ad"),
                 redirect("http://ads.adnet.test:" + QByteArray::number(hostile.port()) + "/landing"));
    hostile.page(QStringLiteral("/to-source"),
                 redirect("view-source:http://127.0.0.1:" + QByteArray::number(hostile.port()) + "/landing"));
    hostilePage(QStringLiteral("/landing"), "<!doctype html><title>Landing</title>");
    struct Case {
        const char *name;
        QString url;
        QString path;
    } cases[] = {
        {"redirect to a private scheme", hostileUrl(QStringLiteral("127.0.0.1"), QStringLiteral("/to-private")),
         QStringLiteral("/to-private")},
        {"redirect to an ad host", hostileUrl(QStringLiteral("127.0.0.1"), QStringLiteral("/to-ad")),
         QStringLiteral("/to-ad")},
        {"redirect to view-source:", hostileUrl(QStringLiteral("127.0.0.1"), QStringLiteral("/to-source")),
         QStringLiteral("/to-source")},
        {"an ad host", hostileUrl(QStringLiteral("ads.adnet.test"), QStringLiteral("/landing")),
         QStringLiteral("/landing")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        open(c.url);
        EXPECT_TRUE(testsupport::spinUntil([this] { return showingError(); }, 30000))
            << navigations().join(QLatin1Char('\n')).toStdString() << "\n"
            << loads().join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(loading());
        QQuickItem *retry = item("webPlayerRetry");
        ASSERT_NE(retry, nullptr);
        EXPECT_TRUE(retry->isVisible());

        // Retry asks for the page's address again; now the server answers it with a page.
        const int asked = hostileRequests().filter(c.path).size();
        if (c.path != QLatin1String("/landing")) {
            hostilePage(c.path, "<!doctype html><title>Now playing</title>");
            const int runs = loadStopRuns();
            QMetaObject::invokeMethod(retry, "clicked");
            EXPECT_FALSE(showingError());
            EXPECT_TRUE(testsupport::spinUntil([&] { return loadStopRuns() > runs && !loading(); }, 30000));
            EXPECT_FALSE(showingError());
            EXPECT_TRUE(waitForProbe(QStringLiteral("document.title"), QJsonValue(QStringLiteral("Now playing"))));
            // Counted once the page shows: on a busy machine the stop of the refused load can come after the
            // retry's start, before its request reached the server.
            EXPECT_EQ(hostileRequests().filter(c.path).size(), asked + 1);
        } else {
            // An ad host stays refused, and nothing reaches it.
            const qsizetype askedAbout = navigations().filter(c.url).size();
            QMetaObject::invokeMethod(retry, "clicked");
            EXPECT_FALSE(showingError());
            EXPECT_TRUE(testsupport::spinUntil(
                [&] { return showingError() && navigations().filter(c.url).size() > askedAbout; }, 30000))
                << navigations().join(QLatin1Char('\n')).toStdString();
        }
        window.reset();
    }
    EXPECT_TRUE(handler.urls.isEmpty()) << handler.urls.join(QLatin1Char(' ')).toStdString();
    for (const fakes::PageRequest &request : hostile.requests())
        EXPECT_NE(request.host, QStringLiteral("ads.adnet.test")) << qPrintable(request.path);
    // Nothing of where the page address was sent was asked for.
    EXPECT_FALSE(hostileRequests().contains(QStringLiteral("127.0.0.1/landing")));
}

// A page that tries the program's own resources: a script of the screen's, a picture, a fetch and a frame.
constexpr char kResourcesPage[] = R"HTML(<!doctype html>
<html><head><meta charset="utf-8"><title>Resources</title>
<script>window.zenResults = {};</script>
<script src="qrc:/qt/qml/Zentaphor/assets/web_player/download_links.js"
        onload="zenResults.script = 'loaded'" onerror="zenResults.script = 'failed'"></script>
</head><body>
<img src="qrc:/qt/qml/Zentaphor/assets/logo.png"
     onload="zenResults.image = 'loaded'" onerror="zenResults.image = 'failed'">
<iframe src="qrc:/qt/qml/Zentaphor/assets/logo.png"></iframe>
<script>
fetch('qrc:/qt/qml/Zentaphor/assets/web_player/early_ad_blocker.js')
  .then(function (r) { return r.text(); })
  .then(function (t) { zenResults.fetch = 'read ' + t.length; }, function () { zenResults.fetch = 'failed'; });
</script>
</body></html>
)HTML";

TEST_F(WebPlayerPageTest, APageCannotLoadTheProgramsOwnResources) {
    hostilePage(QStringLiteral("/resources"), kResourcesPage);
    open(hostileUrl(QStringLiteral("127.0.0.1"), QStringLiteral("/resources")));
    ASSERT_TRUE(testsupport::spinUntil([&] {
        const QJsonObject r = results();
        return r.contains(QStringLiteral("script")) && r.contains(QStringLiteral("image")) &&
               r.contains(QStringLiteral("fetch"));
    }, 30000)) << QJsonDocument(results()).toJson().constData();
    const QJsonObject r = results();
    EXPECT_EQ(r.value(QStringLiteral("script")).toString(), QStringLiteral("failed"));
    EXPECT_EQ(r.value(QStringLiteral("image")).toString(), QStringLiteral("failed"));
    EXPECT_EQ(r.value(QStringLiteral("fetch")).toString(), QStringLiteral("failed"));
    // The frame was refused before it asked for anything: it still holds its first, empty document (one loaded from
    // the resource, or an error page, would be another origin's).
    EXPECT_FALSE(navigations().filter(QStringLiteral("qrc:")).isEmpty())
        << navigations().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(probe(QStringLiteral("(function () { try { return frames[0].location.href; } "
                                   "catch (e) { return 'another origin'; } })()")),
              QJsonValue(QStringLiteral("about:blank")));
}

// The page's renderer killed, as the system does when memory runs out: the error view instead of a black page, and
// Retry loads the page again in a new renderer.
TEST_F(WebPlayerPageTest, ARendererThatEndsShowsTheErrorViewAndRetryLoadsThePageInANewOne) {
    openPlayerPage();
    QObject *web = screen()->property("web").value<QObject *>();
    const qint64 renderer = web->property("renderProcessPid").toLongLong();
    ASSERT_GT(renderer, 0);
    ASSERT_EQ(::kill(pid_t(renderer), SIGKILL), 0);
    ASSERT_TRUE(testsupport::spinUntil([this] { return showingError(); }, 30000)) << "no error view";
    EXPECT_FALSE(loading());
    QQuickItem *retry = item("webPlayerRetry");
    ASSERT_NE(retry, nullptr);
    EXPECT_TRUE(retry->isVisible());

    const int runs = loadStopRuns();
    QMetaObject::invokeMethod(retry, "clicked");
    EXPECT_FALSE(showingError());
    ASSERT_TRUE(testsupport::spinUntil([&] { return loadStopRuns() > runs && !loading(); }, 30000))
        << loads().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(showingError());
    EXPECT_TRUE(waitForProbe(QStringLiteral("document.title"), QJsonValue(QStringLiteral("Demo Player"))));
    const qint64 next = web->property("renderProcessPid").toLongLong();
    EXPECT_GT(next, 0);
    EXPECT_NE(next, renderer);
}

// A page address whose server sends it on to one of the engine's own addresses, which the engine ends itself as an
// aborted load of the page address: the error view, as for the page addresses the screen refuses.
TEST_F(WebPlayerPageTest, ARedirectToOneOfTheEnginesOwnAddressesShowsTheErrorView) {
    const auto redirect = [](const QByteArray &to) {
        fakes::PageReply reply = fakes::PageReply::html("moved");
        reply.status = "302 Found";
        reply.extraHeaders = "Location: " + to + "\r\n";
        return reply;
    };
    hostilePage(QStringLiteral("/landing"), "<!doctype html><title>Landing</title>");
    hostile.page(QStringLiteral("/to-source"),
                 redirect("view-source:http://127.0.0.1:" + QByteArray::number(hostile.port()) + "/landing"));
    hostile.page(QStringLiteral("/to-error-page"), redirect("chrome-error://chromewebdata/"));
    for (const char *path : {"/to-source", "/to-error-page"}) {
        SCOPED_TRACE(path);
        open(hostileUrl(QStringLiteral("127.0.0.1"), QString::fromLatin1(path)));
        EXPECT_TRUE(testsupport::spinUntil([this] { return showingError(); }, 30000))
            << loads().join(QLatin1Char('\n')).toStdString() << "\n" << failures().join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(loading());
        QQuickItem *retry = item("webPlayerRetry");
        ASSERT_NE(retry, nullptr);
        EXPECT_TRUE(retry->isVisible());
        window.reset();
    }
    EXPECT_FALSE(hostileRequests().contains(QStringLiteral("127.0.0.1/landing")));
}

// A page whose clip plays and which stops its own load: in its head, once its document is parsed while one of its
// images still loads, or in its load handler. Its load ends as stopped, as an aborted request of the page address
// does, but the page is there: it stays and plays, with no error view, and the load-stopped pass runs.
TEST_F(WebPlayerPageTest, APageThatStopsItsOwnLoadStaysWithoutTheErrorView) {
    FailingPort images(FailingPort::Kind::Silent);
    ASSERT_NE(images.port(), 0);
    const QByteArray clip = server.url(QStringLiteral("/clip.webm")).toEncoded();
    const QByteArray hanging = "http://127.0.0.1:" + QByteArray::number(images.port()) + "/poster.png";
    struct Case {
        const char *name;
        QByteArray head;
        QByteArray body;
        // Whether the load surely ends as stopped: a stop in the load handler can come after the engine has
        // counted the load as finished (seen on a loaded 2-core run), and then it ends as succeeded.
        bool endsStopped;
    } cases[] = {
        // Its parser stops with the head: the clip is made by the script.
        {"in its head", "window.stop(); zenStopped = true; setTimeout(zenAddClip, 0);", "", true},
        {"after its document is parsed", "document.addEventListener('DOMContentLoaded', function () {\n"
                                         "  setTimeout(function () { window.stop(); zenStopped = true; }, 200);\n"
                                         "});",
         "<video id=\"clip\" src=\"CLIP\" autoplay loop></video><img src=\"HANGING\" width=\"1\" height=\"1\" alt=\"\">",
         true},
        {"in its load handler", "window.addEventListener('load', function () { window.stop(); zenStopped = true; });",
         "<video id=\"clip\" src=\"CLIP\" autoplay loop></video>", false},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray page = "<!doctype html>\n<html><head><meta charset=\"utf-8\"><title>Stopping</title><script>\n"
                          "var zenStopped = false;\n"
                          "function zenAddClip() {\n"
                          "  var clip = document.createElement('video');\n"
                          "  clip.id = 'clip'; clip.src = 'CLIP'; clip.autoplay = true; clip.loop = true;\n"
                          "  document.documentElement.appendChild(clip);\n"
                          "}\n" + c.head + "\n</script></head>\n<body style=\"margin: 0; background: #222\">" + c.body +
                          "</body></html>\n";
        page.replace("CLIP", clip).replace("HANGING", hanging);
        hostilePage(QStringLiteral("/stopping"), page);
        open(hostileUrl(QStringLiteral("127.0.0.1"), QStringLiteral("/stopping")));

        // The clip plays on, and the load ended as stopped (or, for a stop in the load handler, as stopped or
        // succeeded).
        EXPECT_TRUE(waitForProbe(QStringLiteral("zenStopped && !document.getElementById('clip').paused && "
                                                "document.getElementById('clip').currentTime > 1"),
                                 true, 30000))
            << loads().join(QLatin1Char('\n')).toStdString();
        ASSERT_TRUE(testsupport::spinUntil([this] { return loadStopRuns() > 0 && !loading(); }, 30000))
            << loads().join(QLatin1Char('\n')).toStdString();
        const QString ended = c.endsStopped ? QStringLiteral("^1 .*/stopping$") : QStringLiteral("^[12] .*/stopping$");
        EXPECT_FALSE(loads().filter(QRegularExpression(ended)).isEmpty())
            << loads().join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(showingError()) << screen()->property("errorMessage").toString().toStdString();
        QQuickItem *error = item("webPlayerError");
        ASSERT_NE(error, nullptr);
        EXPECT_FALSE(error->isVisible());
        EXPECT_TRUE(pageUrl().endsWith(QLatin1String("/stopping"))) << qPrintable(pageUrl());
        window.reset();
    }
}

// A page whose clip plays: the clip comes from the player page server, and the page tells the test's page server
// ten times a second where its clip is ("/report?t=<seconds>&p=<1 when paused>").
QByteArray playingPage(const QByteArray &clip, quint16 reportPort, const QByteArray &head = {},
                       const QByteArray &body = {}) {
    QByteArray page = "<!doctype html>\n<html><head><meta charset=\"utf-8\"><title>Playing</title>" + head +
                      "</head>\n<body style=\"margin: 0; background: #222\">\n"
                      "<video id=\"clip\" src=\"CLIP\" autoplay loop muted style=\"width: 640px; height: 360px\"></video>\n"
                      "<script>\n"
                      "setInterval(function () {\n"
                      "  var clip = document.getElementById('clip');\n"
                      "  new Image().src = 'http://127.0.0.1:REPORT/report?t=' + clip.currentTime.toFixed(2) +\n"
                      "                    '&p=' + (clip.paused ? 1 : 0) + '&r=' + Math.random();\n"
                      "}, 100);\n"
                      "</script>\n" + body + "\n</body></html>\n";
    return page.replace("CLIP", clip).replace("REPORT", QByteArray::number(reportPort));
}

constexpr char kClipPlaying[] = "!document.getElementById('clip').paused && document.getElementById('clip').currentTime > 2";

// A page's own navigation that the screen refuses, by its script or a meta refresh while it still loads (one of
// its images never comes) or after its load: only that navigation is cancelled, the page stays and its clip plays
// on, with no error view. (A page address sent on by its server is refused: see the test after this one.)
TEST_F(WebPlayerPageTest, ARefusedNavigationOfThePageItselfIsCancelledAndThePagePlaysOn) {
    FailingPort images(FailingPort::Kind::Silent);
    ASSERT_NE(images.port(), 0);
    const QByteArray clip = server.url(QStringLiteral("/clip.webm")).toEncoded();
    const QByteArray hanging =
        "<img src=\"http://127.0.0.1:" + QByteArray::number(images.port()) + "/poster.png\" width=\"1\" height=\"1\" alt=\"\">";
    const QByteArray ad = "http://ads.adnet.test:" + QByteArray::number(hostile.port()) + "/landing";
    struct Case {
        const char *name;
        QByteArray head;
        QByteArray body;
        // What the refused navigation's address holds.
        const char *target;
    } cases[] = {
        {"its script while it loads", {}, hanging + "<script>location.href = 'AD?inline';</script>", "ads.adnet.test"},
        {"location.replace after its document is parsed, an image still loading",
         "<script>document.addEventListener('DOMContentLoaded', function () {\n"
         "  setTimeout(function () { location.replace('AD?replace'); }, 100);\n"
         "});</script>",
         hanging, "ads.adnet.test"},
        {"an ad path of its own host 300 ms in",
         "<script>setTimeout(function () { location.href = '/ads/popunder'; }, 300);</script>", hanging,
         "/ads/popunder"},
        {"a meta refresh to an ad host", "<meta http-equiv=\"refresh\" content=\"0; url=AD?refresh\">", {},
         "ads.adnet.test"},
        {"its script 1.5 s after its load",
         "<script>window.addEventListener('load', function () {\n"
         "  setTimeout(function () { location.href = 'AD?late'; }, 1500);\n"
         "});</script>",
         {}, "ads.adnet.test"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        hostile.clearRequests();
        QByteArray page = playingPage(clip, hostile.port(), c.head, c.body);
        hostile.page(QStringLiteral("/redirecting"), fakes::PageReply::html(page.replace("AD", ad)));
        open(hostileUrl(QStringLiteral("127.0.0.1"), QStringLiteral("/redirecting")));

        ASSERT_TRUE(testsupport::spinUntil(
            [&] { return !navigations().filter(QString::fromLatin1(c.target)).isEmpty(); }, 30000))
            << navigations().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(waitForProbe(QString::fromLatin1(kClipPlaying), true, 30000))
            << loads().join(QLatin1Char('\n')).toStdString();
        const double at = probe(QStringLiteral("document.getElementById('clip').currentTime")).toDouble();
        EXPECT_TRUE(waitForProbe(
            QStringLiteral("document.getElementById('clip').currentTime > %1").arg(at + 1), true, 30000));
        EXPECT_FALSE(showingError()) << screen()->property("errorMessage").toString().toStdString();
        QQuickItem *error = item("webPlayerError");
        ASSERT_NE(error, nullptr);
        EXPECT_FALSE(error->isVisible());
        EXPECT_TRUE(pageUrl().endsWith(QLatin1String("/redirecting"))) << qPrintable(pageUrl());
        for (const QString &request : hostileRequests()) {
            EXPECT_FALSE(request.startsWith(QLatin1String("ads.adnet.test"))) << qPrintable(request);
            EXPECT_FALSE(request.contains(QLatin1String("/ads/"))) << qPrintable(request);
        }
        window.reset();
    }
}

// A page's own navigation whose server takes the request and never answers: at the bound it is stopped and the
// page stays, its clip playing on, with no error view; the bound's error view belongs to the screen's own request.
TEST_F(WebPlayerPageTest, APagesOwnNavigationThatNeverAnswersIsStoppedAndThePagePlaysOn) {
    AppClock::useManualClock(1'000'000);
    FailingPort silent(FailingPort::Kind::Silent);
    ASSERT_NE(silent.port(), 0);
    hostile.page(QStringLiteral("/playing"),
                 fakes::PageReply::html(playingPage(server.url(QStringLiteral("/clip.webm")).toEncoded(), hostile.port())));
    open(hostileUrl(QStringLiteral("127.0.0.1"), QStringLiteral("/playing")));
    ASSERT_TRUE(testsupport::spinUntil([this] { return loadStopRuns() > 0 && !loading(); }, 30000));
    ASSERT_TRUE(waitForProbe(QString::fromLatin1(kClipPlaying), true, 30000));

    probe(QStringLiteral("location.href = 'http://127.0.0.1:%1/next'; 1").arg(silent.port()));
    ASSERT_TRUE(testsupport::spinUntil([&] { return silent.connections() >= 1 && awaitingPage(screen()); }, 30000));
    AppClock::advance(VideoEmbedPlayerController::kPageAnswerMs);
    EXPECT_FALSE(showingError()) << screen()->property("errorMessage").toString().toStdString();
    EXPECT_TRUE(testsupport::spinUntil([this] { return !loading(); }, 10000));
    const double at = probe(QStringLiteral("document.getElementById('clip').currentTime")).toDouble();
    EXPECT_TRUE(waitForProbe(QStringLiteral("document.getElementById('clip').currentTime > %1").arg(at + 1), true, 30000));
    EXPECT_FALSE(showingError());
    EXPECT_TRUE(pageUrl().endsWith(QLatin1String("/playing"))) << qPrintable(pageUrl());
}

// The page server of a playing page that answers as told: the page, a redirect to an ad host, or never.
class SwitchablePageServer : public QObject {
public:
    enum class Mode { Page, RedirectToAd, Silent };

    explicit SwitchablePageServer(QByteArray page) : m_page(std::move(page)) {
        if (!m_server.listen(QHostAddress::LocalHost, 0)) return;
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    if (!socket->peek(65536).contains("\r\n\r\n")) return;
                    const QByteArray request = socket->readAll();
                    if (!request.startsWith("GET /playing")) {
                        socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                    } else if (m_mode == Mode::Silent) {
                        ++m_unanswered;
                        return;
                    } else if (m_mode == Mode::RedirectToAd) {
                        socket->write("HTTP/1.1 302 Found\r\nLocation: " + m_ad +
                                      "\r\nContent-Length: 0\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n");
                    } else {
                        ++m_pages;
                        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
                                      "Cache-Control: no-store\r\nConnection: close\r\nContent-Length: " +
                                      QByteArray::number(m_page.size()) + "\r\n\r\n" + m_page);
                    }
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/playing").arg(m_server.serverPort()); }
    bool listening() const { return m_server.isListening(); }
    void setMode(Mode mode) { m_mode = mode; }
    void setAd(const QByteArray &ad) { m_ad = ad; }
    int pages() const { return m_pages; }
    int unanswered() const { return m_unanswered; }

private:
    QTcpServer m_server;
    QByteArray m_page;
    QByteArray m_ad;
    Mode m_mode = Mode::Page;
    int m_pages = 0;
    int m_unanswered = 0;
};

// The clip's reports the test's page server received, as (seconds, paused).
QList<std::pair<double, bool>> clipReports(const fakes::PageServer &reports) {
    QList<std::pair<double, bool>> found;
    const QRegularExpression re(QStringLiteral("^/report\\?t=([0-9.]+)&p=([01])"));
    for (const QString &path : reports.paths()) {
        const QRegularExpressionMatch match = re.match(path);
        if (match.hasMatch()) found.append({match.captured(1).toDouble(), match.captured(2) == QLatin1String("1")});
    }
    return found;
}

// However the error view comes over a page that plays (its own link that fails, its renderer that ends, the
// screen's own request refused or never answered), nothing of the page plays under it while it shows; Retry then
// loads the page, and it plays.
TEST_F(WebPlayerPageTest, NothingOfAPagePlaysUnderTheErrorViewAndRetryPlaysThePage) {
    AppClock::useManualClock(1'000'000);
    FailingPort closed(FailingPort::Kind::Closed);
    ASSERT_NE(closed.port(), 0);
    SwitchablePageServer pages(playingPage(server.url(QStringLiteral("/clip.webm")).toEncoded(), hostile.port()));
    ASSERT_TRUE(pages.listening());
    pages.setAd("http://ads.adnet.test:" + QByteArray::number(hostile.port()) + "/landing");
    struct Case {
        const char *name;
        std::function<void()> fail;
    } cases[] = {
        {"its own link that cannot connect",
         [&] { probe(QStringLiteral("location.href = 'http://127.0.0.1:%1/next'; 1").arg(closed.port())); }},
        {"its renderer that ends",
         [&] {
             const qint64 renderer = screen()->property("web").value<QObject *>()->property("renderProcessPid").toLongLong();
             ASSERT_GT(renderer, 0);
             ASSERT_EQ(::kill(pid_t(renderer), SIGKILL), 0);
         }},
        {"the screen's request sent on to an ad host",
         [&] {
             pages.setMode(SwitchablePageServer::Mode::RedirectToAd);
             QMetaObject::invokeMethod(screen(), "retry");
         }},
        {"the screen's request never answered",
         [&] {
             pages.setMode(SwitchablePageServer::Mode::Silent);
             const int unanswered = pages.unanswered();
             QMetaObject::invokeMethod(screen(), "retry");
             ASSERT_TRUE(testsupport::spinUntil(
                 [&] { return pages.unanswered() > unanswered && awaitingPage(screen()); }, 30000));
             AppClock::advance(VideoEmbedPlayerController::kPageAnswerMs);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        pages.setMode(SwitchablePageServer::Mode::Page);
        open(pages.url());
        ASSERT_TRUE(testsupport::spinUntil([this] { return loadStopRuns() > 0 && !loading(); }, 30000));
        ASSERT_TRUE(waitForProbe(QString::fromLatin1(kClipPlaying), true, 30000));
        ASSERT_TRUE(testsupport::spinUntil([&] { return clipReports(hostile).size() > 5; }, 30000));

        c.fail();
        ASSERT_TRUE(testsupport::spinUntil([this] { return showingError(); }, 30000))
            << loads().join(QLatin1Char('\n')).toStdString();
        // What the page reported up to a moment after the error view came, then what came after it.
        testsupport::spinFor(300);
        const QList<std::pair<double, bool>> before = clipReports(hostile);
        double reached = 0;
        for (const auto &[seconds, paused] : before) reached = std::max(reached, seconds);
        testsupport::spinFor(1500);
        EXPECT_TRUE(showingError());
        const QList<std::pair<double, bool>> after = clipReports(hostile).mid(before.size());
        for (const auto &[seconds, paused] : after)
            EXPECT_TRUE(paused || seconds <= reached + 0.05)
                << "the clip played on under the error view: " << seconds << " s after " << reached << " s";
        save("web_player_error_over_a_page.png");

        pages.setMode(SwitchablePageServer::Mode::Page);
        const int served = pages.pages();
        QQuickItem *retry = item("webPlayerRetry");
        ASSERT_NE(retry, nullptr);
        QMetaObject::invokeMethod(retry, "clicked");
        EXPECT_FALSE(showingError());
        EXPECT_TRUE(testsupport::spinUntil([&] { return pages.pages() > served; }, 30000));
        EXPECT_TRUE(waitForProbe(QString::fromLatin1(kClipPlaying), true, 30000))
            << loads().join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(showingError());
        hostile.clearRequests();
        window.reset();
    }
}

// A page that asks to be kept, in its main frame and in a frame of its own, once the user has clicked it (before
// that the engine asks nothing): neither Retry nor the page's own navigation is held on it.
constexpr char kStayPage[] = R"HTML(<!doctype html>
<html><head><meta charset="utf-8"><title>Stay</title></head>
<body style="margin: 0; background: #222">
<iframe id="inner" style="position: absolute; left: 0; top: 0; width: 100%; height: 100%; border: 0"></iframe>
<script>
window.zenClicks = 0;
function zenStay(e) { e.preventDefault(); e.returnValue = 'stay'; return 'stay'; }
window.onbeforeunload = zenStay;
window.addEventListener('beforeunload', zenStay);
var inner = document.getElementById('inner').contentWindow;
inner.onbeforeunload = zenStay;
inner.document.body.style.background = '#246';
inner.document.addEventListener('click', function () { window.zenClicks++; });
document.addEventListener('click', function () { window.zenClicks++; });
</script></body></html>
)HTML";

TEST_F(WebPlayerPageTest, APageThatAsksToBeKeptHoldsNeitherRetryNorItsOwnNavigation) {
    hostilePage(QStringLiteral("/stay"), kStayPage);
    hostilePage(QStringLiteral("/left"), "<!doctype html><title>Left</title>");
    struct Case {
        const char *name;
        std::function<void()> leave;
        const char *asked;
    } cases[] = {
        {"Retry", [&] { QMetaObject::invokeMethod(screen(), "retry"); }, "127.0.0.1/stay"},
        {"the page's own navigation", [&] { probe(QStringLiteral("location.href = '/left'; 1")); }, "127.0.0.1/left"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        hostile.clearRequests();
        open(hostileUrl(QStringLiteral("127.0.0.1"), QStringLiteral("/stay")));
        ASSERT_TRUE(testsupport::spinUntil([this] { return loadStopRuns() > 0 && !loading(); }, 30000));
        ASSERT_TRUE(testsupport::spinUntil([&] {
            if (!window->isActive()) window->requestActivate();
            return QTest::qWaitForWindowActive(window.get(), 500);
        }, 30000));
        // Clicked until the page has taken a click: the user has been at the page.
        ASSERT_TRUE(testsupport::spinUntil([&] {
            QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(640, 360));
            return testsupport::spinUntil([&] { return probe(QStringLiteral("zenClicks")).toInt() > 0; }, 500);
        }, 20000));
        const qsizetype asked = hostileRequests().filter(QString::fromLatin1(c.asked)).size();
        const int runs = loadStopRuns();
        c.leave();
        EXPECT_TRUE(testsupport::spinUntil([&] {
            return hostileRequests().filter(QString::fromLatin1(c.asked)).size() > asked && loadStopRuns() > runs &&
                   !loading();
        }, 20000)) << hostileRequests().join(QLatin1Char('\n')).toStdString() << "\nloading " << loading();
        EXPECT_FALSE(showingError());
        window.reset();
    }
}

// A page that floods its console: the program's log gets a few lines of it at most, in a debug category, and none
// of the engine's own.
TEST_F(WebPlayerPageTest, ThePagesConsoleStaysOutOfTheProgramsLog) {
    webtest::LogWatch log(QStringLiteral("zentaphor.web.console"));
    hostilePage(QStringLiteral("/console"), R"HTML(<!doctype html><title>Console</title><script>
for (var i = 0; i < 1000; ++i) { console.error('console flood ' + i); console.warn('console flood ' + i); }
console.error('console flood done');
</script>)HTML");
    open(hostileUrl(QStringLiteral("127.0.0.1"), QStringLiteral("/console")), false);
    ASSERT_TRUE(testsupport::spinUntil([this] { return loadStopRuns() > 0 && !loading(); }, 30000));
    // The messages come from the renderer: by the page's answer to a probe, those before it have come.
    EXPECT_EQ(probe(QStringLiteral("document.title")), QJsonValue(QStringLiteral("Console")));
    testsupport::spinFor(200);
    const QStringList console = log.consoleLines(QStringLiteral("zentaphor.web.console"));
    EXPECT_LE(console.size(), 25) << console.mid(0, 30).join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(console.isEmpty());
    EXPECT_TRUE(log.consoleLines(QString()).filter(QRegularExpression(QStringLiteral("^js "))).isEmpty());
}

// A listed IPv4 ad address written as an IPv6 address (::ffff:a.b.c.d reaches the same host), beside an unlisted
// one written the same way, which does reach its server.
TEST_F(WebPlayerPageTest, AListedIPv4AdAddressIsBlockedAlsoInItsIPv6Form) {
    fakes::PageServer listed(QHostAddress(QStringLiteral("127.0.0.2")));
    fakes::PageServer unlisted(QHostAddress(QStringLiteral("127.0.0.3")));
    for (fakes::PageServer *server : {&listed, &unlisted}) {
        server->setHandler([](const fakes::PageRequest &) {
            fakes::PageReply reply = fakes::PageReply::of("text/plain", "reached");
            reply.extraHeaders = "Access-Control-Allow-Origin: *\r\n";
            return reply;
        });
        ASSERT_TRUE(server->start());
    }
    WebPlayerDefences::setAdDomainsForTesting(WebPlayerDefences::parseDomains(QStringLiteral("adnet.test, 127.0.0.2")));
    const QByteArray page =
        "<!doctype html><html><head><title>Mapped</title><script>window.zenResults = {};\n"
        "function zenFetch(name, address) {\n"
        "  fetch(address).then(function () { zenResults[name] = 'answered'; },\n"
        "                      function () { zenResults[name] = 'failed'; });\n"
        "}\n"
        "zenFetch('mapped', 'http://[::ffff:127.0.0.2]:" + QByteArray::number(listed.port()) + "/mapped');\n"
        "zenFetch('mappedHex', 'http://[::ffff:7f00:2]:" + QByteArray::number(listed.port()) + "/mapped-hex');\n"
        "zenFetch('control', 'http://[::ffff:127.0.0.3]:" + QByteArray::number(unlisted.port()) + "/control');\n"
        "</script></head><body></body></html>";
    hostilePage(QStringLiteral("/mapped"), page);
    open(hostileUrl(QStringLiteral("127.0.0.1"), QStringLiteral("/mapped")));
    ASSERT_TRUE(testsupport::spinUntil([&] { return results().size() == 3; }, 30000))
        << QJsonDocument(results()).toJson().constData();
    const QJsonObject r = results();
    EXPECT_EQ(r.value(QStringLiteral("control")).toString(), QStringLiteral("answered"));
    EXPECT_EQ(r.value(QStringLiteral("mapped")).toString(), QStringLiteral("failed"));
    EXPECT_EQ(r.value(QStringLiteral("mappedHex")).toString(), QStringLiteral("failed"));
    EXPECT_TRUE(listed.requests().isEmpty()) << listed.paths().join(QLatin1Char(' ')).toStdString();
}


// The dialog cases run with the web engine's optional dialog module as installed and once more, with
// ZEN_TEST_WEBENGINE_DELEGATES=hidden, without it (support/web_page_requests.h).
class WebPlayerDialogsTest : public WebPlayerPageTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(webtest::prepareImportPaths(engine));
        WebPlayerPageTest::SetUp();
        log = std::make_unique<webtest::LogWatch>();
    }
    void TearDown() override {
        log.reset();
        WebPlayerPageTest::TearDown();
    }

    QStringList shownOverThePage() const { return webtest::shownOver(window.get()); }
    QStringList dialogs() const { return window->property("dialogs").toStringList(); }
    QStringList delegateWarnings() const { return log->delegateWarnings(); }
    void click(QPoint point, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseMove(window.get(), point);
        QTest::mouseClick(window.get(), button, Qt::NoModifier, point);
    }
    void activate() {
        ASSERT_TRUE(testsupport::spinUntil([&] {
            if (!window->isActive()) window->requestActivate();
            return QTest::qWaitForWindowActive(window.get(), 500);
        }, 30000));
    }

    std::unique_ptr<webtest::LogWatch> log;
};

constexpr char kDialogsPage[] = R"HTML(<!doctype html>
<html><head><meta charset="utf-8"><title>Dialogs</title>
<style>
body { margin: 0; background: #222; color: #fff; }
#file { position: absolute; left: 20px; top: 20px; width: 300px; height: 80px; }
#menu { position: absolute; left: 20px; top: 140px; width: 300px; height: 80px; background: #468; }
</style>
<script>
window.zenResults = { alerts: 0, changes: 0 };
function zenAsk() {
  zenResults.confirm = String(confirm('Keep watching?'));
  zenResults.prompt = String(prompt('Card number', '0000'));
}
function zenAlerts() { alert('You won a prize'); zenResults.alerts++; setTimeout(zenAlerts, 20); }
</script></head>
<body>
<input id="file" type="file" onchange="zenResults.changes++">
<div id="menu">menu</div>
</body></html>
)HTML";

TEST_F(WebPlayerDialogsTest, ThePagesScriptDialogsAreRefusedWithNothingShownAndEscapeStillLeaves) {
    hostilePage(QStringLiteral("/dialogs"), kDialogsPage);
    open(hostileUrl(QStringLiteral("127.0.0.1"), QStringLiteral("/dialogs")));
    ASSERT_TRUE(testsupport::spinUntil([this] { return loadStopRuns() > 0 && !loading(); }, 30000));

    // A confirmation and a prompt asking for a card number: refused at once, the page gets no and nothing.
    probe(QStringLiteral("setTimeout(zenAsk, 0); 1"));
    EXPECT_TRUE(waitForProbe(QStringLiteral("zenResults.prompt === undefined ? 'waiting' : zenResults.confirm + ' ' + "
                                            "zenResults.prompt"),
                             QJsonValue(QStringLiteral("false null")), 15000))
        << shownOverThePage().join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(shownOverThePage().isEmpty()) << shownOverThePage().join(QLatin1Char(',')).toStdString();

    // A loop of alerts: each is refused at once, and Escape still leaves the player.
    probe(QStringLiteral("setTimeout(zenAlerts, 0); 1"));
    EXPECT_TRUE(testsupport::spinUntil([&] { return probe(QStringLiteral("zenResults.alerts")).toInt() >= 5; }, 15000))
        << shownOverThePage().join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(shownOverThePage().isEmpty()) << shownOverThePage().join(QLatin1Char(',')).toStdString();
    QSignalSpy pops(AppRouter::instance(), &AppRouter::popRequested);
    activate();
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_TRUE(testsupport::spinUntil([&] { return pops.size() == 1; }, 5000))
        << shownOverThePage().join(QLatin1Char(',')).toStdString();

    EXPECT_GE(dialogs().filter(QStringLiteral("javascript")).size(), 7) << dialogs().join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(dialogs().filter(QStringLiteral(" left")).isEmpty()) << dialogs().join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(delegateWarnings().isEmpty()) << delegateWarnings().join(QLatin1Char('\n')).toStdString();
}

TEST_F(WebPlayerDialogsTest, FileChoosersAndContextMenusAreRefusedWithNothingShown) {
    hostilePage(QStringLiteral("/dialogs"), kDialogsPage);
    open(hostileUrl(QStringLiteral("127.0.0.1"), QStringLiteral("/dialogs")));
    ASSERT_TRUE(testsupport::spinUntil([this] { return loadStopRuns() > 0 && !loading(); }, 30000));
    activate();

    // Clicks until the page has asked for `kind` more often than before (the view may take a moment to take input).
    const auto clickUntilAsked = [&](QPoint point, Qt::MouseButton button, const QString &kind) {
        const qsizetype before = dialogs().filter(kind).size();
        return testsupport::spinUntil([&] {
            click(point, button);
            return testsupport::spinUntil([&] { return dialogs().filter(kind).size() > before; }, 500);
        }, 20000);
    };

    // A menu asked for over the page.
    ASSERT_TRUE(clickUntilAsked({170, 180}, Qt::RightButton, QStringLiteral("menu")));
    // Only to see that nothing comes up afterwards.
    testsupport::spinFor(300);
    EXPECT_TRUE(shownOverThePage().isEmpty()) << shownOverThePage().join(QLatin1Char(',')).toStdString();
    if (!shownOverThePage().isEmpty()) return;

    // A file input clicked, and again: each chooser is refused (an unanswered one keeps the next from coming).
    ASSERT_TRUE(clickUntilAsked({170, 60}, Qt::LeftButton, QStringLiteral("file")));
    testsupport::spinFor(300);
    EXPECT_TRUE(shownOverThePage().isEmpty()) << shownOverThePage().join(QLatin1Char(',')).toStdString();
    if (!shownOverThePage().isEmpty()) return;
    EXPECT_TRUE(clickUntilAsked({170, 60}, Qt::LeftButton, QStringLiteral("file")))
        << dialogs().join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(probe(QStringLiteral("zenResults.changes")), QJsonValue(0));
    EXPECT_EQ(probe(QStringLiteral("document.getElementById('file').files.length")), QJsonValue(0));
    EXPECT_TRUE(shownOverThePage().isEmpty()) << shownOverThePage().join(QLatin1Char(',')).toStdString();

    EXPECT_TRUE(dialogs().filter(QStringLiteral(" left")).isEmpty()) << dialogs().join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(delegateWarnings().isEmpty()) << delegateWarnings().join(QLatin1Char('\n')).toStdString();
}

// A player page with a cross-site frame whose server asks for a user name and password.
constexpr char kAuthPage[] = R"HTML(<!doctype html>
<html><head><meta charset="utf-8"><title>Locked frame</title></head>
<body style="margin: 0; background: #222">
<iframe src="http://frame.unlisted.test:PORT/locked" style="width: 600px; height: 300px; border: 0"></iframe>
</body></html>
)HTML";

TEST_F(WebPlayerDialogsTest, AFramesDemandForAPasswordIsCancelledWithNothingShown) {
    hostilePage(QStringLiteral("/locked-frame"), kAuthPage);
    fakes::PageReply locked = fakes::PageReply::html("<!doctype html><title>Locked</title><p>No entry</p>");
    locked.status = "401 Unauthorized";
    locked.extraHeaders = "WWW-Authenticate: Basic realm=\"Members\"\r\n";
    hostile.page(QStringLiteral("/locked"), locked);
    open(hostileUrl(QStringLiteral("127.0.0.1"), QStringLiteral("/locked-frame")));
    ASSERT_TRUE(testsupport::spinUntil([&] { return !dialogs().filter(QStringLiteral("authentication")).isEmpty(); },
                                       30000))
        << hostileRequests().join(QLatin1Char('\n')).toStdString();
    // Only to see that nothing comes up and the frame does not ask again.
    testsupport::spinFor(500);
    EXPECT_TRUE(shownOverThePage().isEmpty()) << shownOverThePage().join(QLatin1Char(',')).toStdString();
    // The frame got the server's refusal, and the page finished loading.
    EXPECT_TRUE(testsupport::spinUntil([this] { return loadStopRuns() > 0 && !loading(); }, 30000));
    int asked = 0;
    for (const fakes::PageRequest &request : hostile.requests()) {
        if (request.path != QLatin1String("/locked")) continue;
        ++asked;
        EXPECT_TRUE(request.authorization.isEmpty()) << request.authorization.constData();
    }
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(dialogs(), QStringList{QStringLiteral("authentication answered")});
    EXPECT_FALSE(showingError());
    EXPECT_TRUE(delegateWarnings().isEmpty()) << delegateWarnings().join(QLatin1Char('\n')).toStdString();
}

}  // namespace

#include "web_player_page_test.moc"
