#include "core/focus/dpad_geometry.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using dpad::Direction;

namespace {

struct MoveCase {
    std::string name;
    QRectF from;
    Direction direction;
    QList<QRectF> candidates;
    int expected;
};

void PrintTo(const MoveCase &c, std::ostream *os) { *os << c.name; }

class NearestInDirection : public ::testing::TestWithParam<MoveCase> {};

TEST_P(NearestInDirection, PicksTheExpectedCandidate) {
    const MoveCase &c = GetParam();
    EXPECT_EQ(dpad::nearestInDirection(c.from, c.direction, c.candidates), c.expected);
}

// Two rows: the lower one is shifted by half an item, so every item overlaps two items of the other row.
const QList<QRectF> kLowerRow = {{0, 100, 80, 50}, {90, 100, 80, 50}, {180, 100, 80, 50}};
const QList<QRectF> kUpperRow = {{0, 0, 100, 50}, {110, 0, 100, 50}, {220, 0, 100, 50}};

INSTANTIATE_TEST_SUITE_P(
    Rules, NearestInDirection,
    ::testing::Values(
        // Offset rows: of the two overlapping items the one whose centre is closer wins.
        MoveCase{"DownToTheCloserOfTwoOverlapping", {100, 0, 100, 50}, Direction::Down, kLowerRow, 1},
        MoveCase{"UpToTheCloserOfTwoOverlapping", {180, 100, 80, 50}, Direction::Up, kUpperRow, 2},
        MoveCase{"UpFromTheFirstLowerItem", {0, 100, 80, 50}, Direction::Up, kUpperRow, 0},
        // Only candidates that lie in the pressed direction count.
        MoveCase{"NothingToTheLeftOfTheFirst", {0, 0, 100, 50}, Direction::Left, kUpperRow, -1},
        MoveCase{"NothingBelowTheLowerRow", {90, 100, 80, 50}, Direction::Down, kUpperRow + kLowerRow, -1},
        MoveCase{"AnEnclosingItemIsNotAhead", {50, 50, 20, 20}, Direction::Right, {{0, 0, 300, 300}}, -1},
        MoveCase{"APartlyOverlappingItemAheadCounts", {0, 0, 100, 50}, Direction::Right, {{60, 0, 100, 50}}, 0},
        // Horizontally an item on the same row wins over a nearer one on another row.
        MoveCase{"RightKeepsTheRow", {0, 0, 100, 50}, Direction::Right, {{110, 60, 100, 50}, {400, 0, 100, 50}}, 1},
        // Vertically an overlapping item wins only while it is nearer than the far edge of the other.
        MoveCase{"DownPrefersANearItemBesideOverAFarOneBelow",
                 {900, 10, 100, 40}, Direction::Down, {{36, 300, 160, 50}, {900, 700, 160, 240}}, 0},
        MoveCase{"DownPrefersTheOverlappingItemWhenItIsNear",
                 {900, 10, 100, 40}, Direction::Down, {{36, 300, 160, 50}, {900, 320, 160, 240}}, 1},
        // Among items that do not overlap, distance along the direction weighs most.
        MoveCase{"DiagonalNearBeatsDiagonalFar",
                 {0, 0, 100, 50}, Direction::Down, {{150, 300, 100, 50}, {200, 60, 100, 50}}, 1},
        // At equal distance the smaller sideways offset wins.
        MoveCase{"EqualGapSmallerOffset", {100, 0, 100, 50}, Direction::Down,
                 {{150, 100, 100, 50}, {80, 100, 100, 50}}, 1}),
    [](const ::testing::TestParamInfo<MoveCase> &info) { return info.param.name; });

TEST(NearestTo, SmallestGapThenClosestCentre) {
    const QRectF to{100, 100, 50, 50};
    EXPECT_EQ(dpad::nearestTo(to, {{300, 100, 50, 50}, {160, 300, 50, 50}, {180, 100, 50, 50}}), 2);
    // Both touch `to`; the one whose centre is closer wins.
    EXPECT_EQ(dpad::nearestTo(to, {{150, 0, 200, 200}, {120, 150, 40, 40}}), 1);
    EXPECT_EQ(dpad::nearestTo(to, {}), -1);
}

TEST(FirstInReadingOrder, TopRowThenLeftmost) {
    EXPECT_EQ(dpad::firstInReadingOrder({{200, 0, 10, 10}, {0, 50, 10, 10}, {100, 0.2, 10, 10}}), 2);
    EXPECT_EQ(dpad::firstInReadingOrder({{0, 50, 10, 10}, {500, 10, 10, 10}}), 1);
    EXPECT_EQ(dpad::firstInReadingOrder({}), -1);
}

struct RevealCase {
    std::string name;
    qreal position, extent, start, end, minimum, maximum;
    qreal expected;
};

void PrintTo(const RevealCase &c, std::ostream *os) { *os << c.name; }

class RevealPosition : public ::testing::TestWithParam<RevealCase> {};

TEST_P(RevealPosition, MovesAsLittleAsNeeded) {
    const RevealCase &c = GetParam();
    EXPECT_DOUBLE_EQ(dpad::revealPosition(c.position, c.extent, c.start, c.end, c.minimum, c.maximum), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, RevealPosition,
    ::testing::Values(RevealCase{"AlreadyShown", 100, 500, 200, 400, 0, 2000, 100},
                      RevealCase{"PastTheEndAlignsTheEnd", 100, 500, 550, 750, 0, 2000, 250},
                      RevealCase{"BeforeTheStartAlignsTheStart", 300, 500, 100, 200, 0, 2000, 100},
                      RevealCase{"LongerThanTheViewportShowsItsStart", 0, 100, 300, 600, 0, 2000, 300},
                      RevealCase{"ClampedToTheContentEnd", 0, 500, 900, 1000, 0, 450, 450},
                      RevealCase{"ClampedToTheOrigin", 50, 500, -80, 20, -40, 2000, -40},
                      RevealCase{"ContentSmallerThanTheViewportStays", 0, 500, 600, 700, 0, -100, 0}),
    [](const ::testing::TestParamInfo<RevealCase> &info) { return info.param.name; });

} // namespace
