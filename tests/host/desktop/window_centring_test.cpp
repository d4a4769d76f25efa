// Where centring puts the window, for desktops with more than one screen.
#include "host/services/window_manager.h"

#include <gtest/gtest.h>

namespace {

using host::ScreenArea;

// Left: 1920 x 1080 with a 40-pixel bottom panel (primary). Right: 2560 x 1440 beside it, a 32-pixel top bar.
const QList<ScreenArea> kTwoScreens = {
    {QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040)},
    {QRect(1920, 0, 2560, 1440), QRect(1920, 32, 2560, 1408)},
};

// One call of centredFramePosition: primary is an index into screens, pointer is a global point,
// and frame is the size to centre; what labels a failing case.
struct Case {
    const char *what;
    QList<ScreenArea> screens;
    qsizetype primary;
    QPoint pointer;
    QSize frame;
    QPoint expected;
};

TEST(WindowCentring, UsesTheAvailableAreaOfTheScreenUnderThePointer) {
    // Returned only when there is no screen to centre on; its values are unlike any centred
    // result, so the last case shows it came back unchanged.
    const QPoint fallback(7, 9);
    // The area of the screen under the pointer is used: on the left, (1920 - 1280) / 2 = 320 and
    // (1040 - 720) / 2 = 160; on the right, 1920 + (2560 - 1280) / 2 = 2560 and 32 + (1408 - 720)
    // / 2 = 376. The pointer at (1920, 10) lies above the right screen's available area yet picks
    // it, so screens are matched by full geometry. A frame larger than the area is pinned to the
    // area's top-left corner.
    const Case cases[] = {
        {"pointer on the left screen", kTwoScreens, 0, {500, 500}, {1280, 720}, {320, 160}},
        {"pointer on the right screen", kTwoScreens, 0, {3000, 700}, {1280, 720}, {1920 + 640, 32 + 344}},
        {"pointer on the first column of the right screen", kTwoScreens, 0, {1920, 10}, {1280, 720}, {2560, 376}},
        {"pointer on the last column of the left screen", kTwoScreens, 0, {1919, 10}, {1280, 720}, {320, 160}},
        {"pointer outside every screen: the primary", kTwoScreens, 0, {-50, -50}, {1280, 720}, {320, 160}},
        {"pointer outside, right screen primary", kTwoScreens, 1, {9000, 9000}, {1280, 720}, {2560, 376}},
        {"frame wider and taller than the area keeps its corner inside", kTwoScreens, 0, {10, 10}, {2000, 1200}, {0, 0}},
        {"frame taller than the right area", kTwoScreens, 0, {2000, 10}, {1280, 1500}, {2560, 32}},
        {"primary index out of range falls back to the first", kTwoScreens, 5, {-1, -1}, {1280, 720}, {320, 160}},
        {"no screens: the window stays", {}, 0, {10, 10}, {1280, 720}, fallback},
    };
    for (const Case &c : cases)
        EXPECT_EQ(host::centredFramePosition(c.screens, c.primary, c.pointer, c.frame, fallback), c.expected) << c.what;
}

}  // namespace
