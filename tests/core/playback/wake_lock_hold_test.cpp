// Counted wake-lock holds: the lock follows the first and last active hold, never one hold's own switch.
#include "core/playback/wake_lock_hold.h"

#include <gtest/gtest.h>

#include <memory>

TEST(WakeLockHoldTest, HoldsAreCountedAndNeverCancelEachOther) {
    QList<bool> switched;
    WakeLockHold::setSwitchForTesting([&](bool on) { switched.append(on); });
    {
        WakeLockHold a;
        auto b = std::make_unique<WakeLockHold>();
        a.setActive(true);
        b->setActive(true);
        a.setActive(true);  // already active: counts once
        EXPECT_EQ(WakeLockHold::activeHolds(), 2);
        a.setActive(false);
        EXPECT_EQ(switched, QList<bool>{true});  // b still holds
        a.setActive(false);
        EXPECT_EQ(WakeLockHold::activeHolds(), 1);
        b.reset();  // an active hold that goes away releases
        EXPECT_EQ(switched, (QList<bool>{true, false}));
        a.setActive(true);
    }
    EXPECT_EQ(switched, (QList<bool>{true, false, true, false}));
    EXPECT_EQ(WakeLockHold::activeHolds(), 0);
    WakeLockHold::setSwitchForTesting(nullptr);
}
