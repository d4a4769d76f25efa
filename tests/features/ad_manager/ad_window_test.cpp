// The real advertisement window over a loopback page: its own browsing profile, downloads refused, one window
// at a time, Escape closes it.
#include "features/ad_manager/presentation/ad_window_opener.h"

#include "core/platform/engine_host.h"
#include "engine/view_controller.h"
#include "fakes/page_server.h"
#include "support/event_loop.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtWebEngineCore/QWebEngineDownloadRequest>
#include <QtWebEngineQuick/QQuickWebEngineProfile>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr char kAdPage[] = R"HTML(<!doctype html>
<html><head><title>Ad page</title></head><body><h1>Advertisement</h1>
<script>localStorage.setItem('seen', '1'); document.title = 'Ad page: ' + localStorage.getItem('seen');</script>
</body></html>)HTML";

QQuickItem *findIn(QQuickItem *item, const QString &name) {
    if (item->objectName() == name) return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findIn(child, name)) return found;
    return nullptr;
}

QQuickItem *findItem(QQuickWindow *window, const char *name) {
    return window ? findIn(window->contentItem(), QString::fromLatin1(name)) : nullptr;
}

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

}  // namespace
