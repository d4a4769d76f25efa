// The manual AppClock: time stands still until advanced, and timers fire at their own times in order.
#include "core/time/app_clock.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

class AppClockTest : public ::testing::Test {
protected:
    // Time starts at 1'000'000 ms, so the slots subtract that and log times relative to the start;
    // TearDown's switch back keeps the frozen clock out of later tests.
    void SetUp() override { AppClock::useManualClock(1'000'000); }
    void TearDown() override { AppClock::useSystemClock(); }
};

TEST_F(AppClockTest, TimersFireInDueOrderAtTheirOwnTimes) {
    QStringList fired;
    AppTimer repeating, once, later;
    once.setSingleShot(true);
    later.setSingleShot(true);
    QObject::connect(&repeating, &AppTimer::timeout, [&] { fired << QStringLiteral("r@%1").arg(AppClock::nowMs() - 1'000'000); });
    QObject::connect(&once, &AppTimer::timeout, [&] { fired << QStringLiteral("o@%1").arg(AppClock::nowMs() - 1'000'000); });
    QObject::connect(&later, &AppTimer::timeout, [&] { fired << QStringLiteral("l@%1").arg(AppClock::nowMs() - 1'000'000); });
    repeating.start(1000);
    once.start(1500);
    later.start(5000);
    EXPECT_EQ(AppClock::nowMs(), 1'000'000);
    // Advancing 3000 ms fires each due timer in due order: the repeating one at 1000, 2000 and
    // 3000, the single shot at 1500 between them, and the 5000 ms one not yet.
    AppClock::advance(3000);
    EXPECT_EQ(fired, (QStringList{"r@1000", "o@1500", "r@2000", "r@3000"}));
    EXPECT_EQ(AppClock::nowMs(), 1'003'000);
    EXPECT_FALSE(once.isActive());
    EXPECT_TRUE(repeating.isActive());
    repeating.stop();
    // The repeating timer is stopped, so this advance reaches 5000 and adds only the later timer,
    // five entries in all.
    AppClock::advance(2000);
    EXPECT_EQ(fired.last(), QStringLiteral("l@5000"));
    EXPECT_EQ(fired.size(), 5);
}

TEST_F(AppClockTest, ASlotThatRestartsOrStopsTimersIsHonoured) {
    int ticks = 0;
    AppTimer countdown;
    QObject::connect(&countdown, &AppTimer::timeout, [&] {
        // Stopping inside the third timeout must end the repeats, so 10 s of advance gives 3
        // ticks, not 10.
        if (++ticks == 3) countdown.stop();
    });
    countdown.start(1000);
    AppClock::advance(10'000);
    EXPECT_EQ(ticks, 3);

    bool gone = false;
    auto *context = new QObject();
    AppTimer::singleShot(500, context, [&] { gone = true; });
    delete context;  // the context went first: nothing runs
    AppClock::advance(1000);
    EXPECT_FALSE(gone);
    bool ran = false;
    QObject keep;
    AppTimer::singleShot(500, &keep, [&] { ran = true; });
    // 499 ms falls one short of the 500 ms due time, and the next millisecond reaches it exactly.
    AppClock::advance(499);
    EXPECT_FALSE(ran);
    AppClock::advance(1);
    EXPECT_TRUE(ran);
}

}  // namespace
