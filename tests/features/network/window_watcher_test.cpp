// The window's minimum size and its full-screen state as the overlay follows them.
#include "core/widgets/window_watcher.h"

#include <gtest/gtest.h>

TEST(WindowWatcher, ResizeClampTable) {
    struct Case {
        QSizeF size;
        std::optional<QSizeF> expected;
    };
    const Case cases[] = {
        {{900, 500}, QSizeF(1060, 640)},
        {{1200, 500}, QSizeF(1200, 640)},
        {{900, 800}, QSizeF(1060, 800)},
        {{1060, 640}, std::nullopt},
        {{1280, 720}, std::nullopt},
    };
    for (const Case &c : cases) EXPECT_EQ(WindowWatcher::clampedSize(c.size), c.expected) << c.size.width();
}

TEST(WindowWatcher, FullScreenFollowsTheWindowEvents) {
    WindowWatcher watcher;  // no host here: it only logs that events are unavailable
    EXPECT_FALSE(watcher.fullScreen());
    watcher.handleEvent(QStringLiteral("enter-full-screen"));
    EXPECT_TRUE(watcher.fullScreen());
    watcher.handleEvent(QStringLiteral("leave-full-screen"));
    EXPECT_FALSE(watcher.fullScreen());
}
