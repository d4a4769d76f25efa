// The web player's state outside the page, with the television answer injected and the cursor's timers run by
// hand: the cursor's moves, clicks, hiding and keys; the wake lock and the orientations while the page is open.
#include "features/player/presentation/video_embed_player_controller.h"

#include "core/platform/engine_host.h"
#include "core/platform/system_chrome.h"
#include "core/platform/wake_lock_client.h"
#include "core/time/app_clock.h"
#include "engine/channels.h"
#include "support/event_loop.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {
bool g_television = false;
}

extern "C" __attribute__((visibility("default"))) bool is_tv() { return g_television; }

namespace {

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

class VirtualMouseTest : public ::testing::Test {
protected:
    void SetUp() override {
        SystemChrome::resetForTesting();
        AppClock::useManualClock(0);
    }
    void TearDown() override {
        AppClock::useSystemClock();
        g_television = false;
    }

    // A started controller over a 1280 x 720 area; on a television the virtual mouse is placed.
    std::unique_ptr<VideoEmbedPlayerController> open(bool television) {
        g_television = television;
        auto controller = std::make_unique<VideoEmbedPlayerController>();
        controller->setAreaWidth(1280);
        controller->setAreaHeight(720);
        controller->start();
        if (controller->television()) controller->initVirtualMouse();
        return controller;
    }

    FakeWakeLock wakeLock;
};

TEST_F(VirtualMouseTest, AHeldArrowMovesEightPixelsATickAndOppositeArrowsCancel) {
    auto c = open(true);
    ASSERT_TRUE(c->mouseReady());
    EXPECT_EQ(c->cursorX(), 640);
    EXPECT_EQ(c->cursorY(), 360);
    QSignalSpy moves(c.get(), &VideoEmbedPlayerController::moveRequested);

    EXPECT_TRUE(c->keyDown(Qt::Key_Right));
    AppClock::advance(16);
    EXPECT_EQ(c->cursorX(), 648);
    AppClock::advance(16 * 4);
    EXPECT_EQ(c->cursorX(), 680);
    ASSERT_EQ(moves.size(), 5);
    EXPECT_EQ(moves.last().at(0).toReal(), 680);

    // Up and down together: no vertical move, the horizontal one goes on.
    EXPECT_TRUE(c->keyDown(Qt::Key_Up));
    EXPECT_TRUE(c->keyDown(Qt::Key_Down));
    AppClock::advance(16);
    EXPECT_EQ(c->cursorY(), 360);
    EXPECT_EQ(c->cursorX(), 688);

    // Only the two opposite arrows: nothing moves and nothing is sent.
    EXPECT_TRUE(c->keyUp(Qt::Key_Right));
    const qsizetype sent = moves.size();
    AppClock::advance(16 * 3);
    EXPECT_EQ(c->cursorX(), 688);
    EXPECT_EQ(moves.size(), sent);

    // The release between two repeats keeps the key held.
    EXPECT_TRUE(c->keyUp(Qt::Key_Up, true));
    EXPECT_TRUE(c->keyUp(Qt::Key_Down));
    AppClock::advance(16);
    EXPECT_EQ(c->cursorY(), 352);
}

TEST_F(VirtualMouseTest, TheCursorStopsAtTheEdgesOfTheArea) {
    auto c = open(true);
    c->keyDown(Qt::Key_Left);
    c->keyDown(Qt::Key_Up);
    AppClock::advance(16 * 200);
    EXPECT_EQ(c->cursorX(), 0);
    EXPECT_EQ(c->cursorY(), 0);
    c->keyUp(Qt::Key_Left);
    c->keyUp(Qt::Key_Up);
    c->keyDown(Qt::Key_Right);
    c->keyDown(Qt::Key_Down);
    AppClock::advance(16 * 200);
    EXPECT_EQ(c->cursorX(), 1280);
    EXPECT_EQ(c->cursorY(), 720);
}

TEST_F(VirtualMouseTest, SelectClicksOnEveryRepeatAndPressesTheCursorForAMoment) {
    auto c = open(true);
    QSignalSpy clicks(c.get(), &VideoEmbedPlayerController::clickRequested);
    for (int key : {Qt::Key_Select, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        clicks.clear();
        EXPECT_TRUE(c->keyDown(key)) << key;
        EXPECT_TRUE(c->cursorPressed());
        EXPECT_TRUE(c->keyDown(key, true));
        EXPECT_TRUE(c->keyDown(key, true));
        EXPECT_EQ(clicks.size(), 3) << key;
        EXPECT_EQ(clicks.first().at(0).toReal(), 640);
        EXPECT_EQ(clicks.first().at(1).toReal(), 360);
        AppClock::advance(149);
        EXPECT_TRUE(c->cursorPressed());
        AppClock::advance(1);
        EXPECT_FALSE(c->cursorPressed());
        c->keyUp(key);
    }
    // Releases: numeric-pad Enter and other keys are left to others.
    EXPECT_TRUE(c->keyUp(Qt::Key_Select));
    EXPECT_TRUE(c->keyUp(Qt::Key_Return));
    EXPECT_TRUE(c->keyUp(Qt::Key_Space));
    EXPECT_TRUE(c->keyUp(Qt::Key_Left));
    EXPECT_FALSE(c->keyUp(Qt::Key_Enter));
    EXPECT_FALSE(c->keyDown(Qt::Key_Escape));
    EXPECT_FALSE(c->keyUp(Qt::Key_Escape));
}

TEST_F(VirtualMouseTest, TheCursorHidesThreeSecondsAfterTheLastInput) {
    auto c = open(true);
    EXPECT_TRUE(c->cursorVisible());
    AppClock::advance(2999);
    EXPECT_TRUE(c->cursorVisible());
    AppClock::advance(1);
    EXPECT_FALSE(c->cursorVisible());

    // Any key shows it again; a held arrow keeps it shown while it moves.
    c->keyDown(Qt::Key_Down);
    EXPECT_TRUE(c->cursorVisible());
    AppClock::advance(5000);
    EXPECT_TRUE(c->cursorVisible());
    c->keyUp(Qt::Key_Down);
    AppClock::advance(3000);
    EXPECT_FALSE(c->cursorVisible());
}

TEST_F(VirtualMouseTest, OffATelevisionThereIsNoCursorAndNoKeyIsHandled) {
    auto c = open(false);
    c->initVirtualMouse();
    EXPECT_FALSE(c->television());
    EXPECT_FALSE(c->mouseReady());
    EXPECT_FALSE(c->cursorVisible());
    QSignalSpy moves(c.get(), &VideoEmbedPlayerController::moveRequested);
    QSignalSpy clicks(c.get(), &VideoEmbedPlayerController::clickRequested);
    for (int key : {Qt::Key_Up, Qt::Key_Right, Qt::Key_Select, Qt::Key_Return, Qt::Key_Space}) {
        EXPECT_FALSE(c->keyDown(key)) << key;
        EXPECT_FALSE(c->keyUp(key)) << key;
    }
    c->keyDown(Qt::Key_Right);
    AppClock::advance(500);
    EXPECT_EQ(moves.size(), 0);
    EXPECT_EQ(clicks.size(), 0);
}

// The wait for the page's server: a load that gets no answer times out once, at the bound; an answer or the end
// of the load stops the wait, and every new load waits afresh.
TEST_F(VirtualMouseTest, AMainFrameLoadWithoutAnAnswerTimesOutAtTheBound) {
    for (bool television : {false, true}) {
        SCOPED_TRACE(television);
        auto c = open(television);
        QSignalSpy timeouts(c.get(), &VideoEmbedPlayerController::pageTimedOut);
        EXPECT_FALSE(c->awaitingPage());

        c->pageLoadStarted();
        EXPECT_TRUE(c->awaitingPage());
        AppClock::advance(VideoEmbedPlayerController::kPageAnswerMs - 1);
        EXPECT_EQ(timeouts.size(), 0);
        AppClock::advance(1);
        EXPECT_EQ(timeouts.size(), 1);
        EXPECT_FALSE(c->awaitingPage());
        AppClock::advance(VideoEmbedPlayerController::kPageAnswerMs * 2);
        EXPECT_EQ(timeouts.size(), 1);

        // Answered: no time-out.
        c->pageLoadStarted();
        AppClock::advance(VideoEmbedPlayerController::kPageAnswerMs - 1);
        c->pageAnswered();
        EXPECT_FALSE(c->awaitingPage());
        AppClock::advance(VideoEmbedPlayerController::kPageAnswerMs);
        EXPECT_EQ(timeouts.size(), 1);

        // A load that starts while another waits waits the whole bound from its own start.
        c->pageLoadStarted();
        AppClock::advance(VideoEmbedPlayerController::kPageAnswerMs / 2);
        c->pageLoadStarted();
        AppClock::advance(VideoEmbedPlayerController::kPageAnswerMs - 1);
        EXPECT_EQ(timeouts.size(), 1);
        AppClock::advance(1);
        EXPECT_EQ(timeouts.size(), 2);
    }
}

TEST_F(VirtualMouseTest, WhileOpenItHoldsTheWakeLockAndLandscapeAndLetsGoWhenItGoes) {
    auto c = open(false);
    EXPECT_EQ(SystemChrome::preferredOrientations(),
              (QList<DeviceOrientation>{DeviceOrientation::landscapeLeft, DeviceOrientation::landscapeRight}));
    ASSERT_TRUE(testsupport::spinUntil([&] { return wakeLock.calls.size() == 1; }));
    EXPECT_EQ(wakeLock.calls, QStringList{QStringLiteral("enable")});

    c.reset();
    ASSERT_TRUE(testsupport::spinUntil([&] { return wakeLock.calls.size() == 2; }));
    EXPECT_EQ(wakeLock.calls.last(), QStringLiteral("disable"));
    EXPECT_EQ(SystemChrome::preferredOrientations(),
              (QList<DeviceOrientation>{DeviceOrientation::portraitUp, DeviceOrientation::portraitDown}));
}

TEST_F(VirtualMouseTest, LeavingOnATelevisionKeepsTheOrientation) {
    auto c = open(true);
    SystemChrome::resetForTesting();
    c->leave();
    c.reset();
    EXPECT_TRUE(SystemChrome::preferredOrientations().isEmpty());
    ASSERT_TRUE(testsupport::spinUntil([&] { return wakeLock.calls.size() == 2; }));
    EXPECT_EQ(wakeLock.calls.last(), QStringLiteral("disable"));
}

}  // namespace
