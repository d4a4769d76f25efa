/*
 * Picks D-pad focus targets and scroll positions from plain scene rectangles. Each direction
 * becomes a Span, so one set of comparisons serves all four. nearestInDirection filters candidates
 * with liesTowards, then keeps the pairwise winner of beats in a single pass. Every comparison
 * allows kEpsilon of slack.
 */
#include "core/focus/dpad_geometry.h"

#include <algorithm>
#include <cmath>

namespace dpad {
namespace {

// Differences at or below this, in scene units, count as equal throughout.
constexpr qreal kEpsilon = 0.5;

bool isVertical(Direction d) { return d == Direction::Up || d == Direction::Down; }

// A rectangle's extent along the direction, measured so that larger values lie further in that direction.
struct Span {
    qreal start;
    qreal end;
};

Span along(const QRectF &r, Direction d) {
    switch (d) {
    // Negating and swapping the edges makes larger values lie further up: top 10, bottom 30 gives
    // {-30, -10}.
    case Direction::Up: return {-r.bottom(), -r.top()};
    case Direction::Down: return {r.top(), r.bottom()};
    case Direction::Left: return {-r.right(), -r.left()};
    case Direction::Right: return {r.left(), r.right()};
    }
    return {0, 0};
}

bool liesTowards(const QRectF &from, const QRectF &to, Direction d) {
    // `to` must reach further than `from` and must not start behind it.
    const Span f = along(from, d), t = along(to, d);
    // For Right, with from spanning 0..100, a candidate at 50..200 passes. One at 0..200 fails,
    // because it starts level with from and does not begin past its end.
    return (f.start < t.start - kEpsilon || f.end <= t.start + kEpsilon) && f.end < t.end - kEpsilon;
}

qreal gap(const QRectF &from, const QRectF &to, Direction d) {
    return std::max<qreal>(0, along(to, d).start - along(from, d).end);
}

qreal gapToFarEdge(const QRectF &from, const QRectF &to, Direction d) {
    return std::max<qreal>(0, along(to, d).end - along(from, d).end);
}

bool overlapsCrossAxis(const QRectF &a, const QRectF &b, Direction d) {
    if (isVertical(d)) return std::min(a.right(), b.right()) - std::max(a.left(), b.left()) > kEpsilon;
    return std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top()) > kEpsilon;
}

qreal centreOffset(const QRectF &a, const QRectF &b, Direction d) {
    return isVertical(d) ? std::abs(a.center().x() - b.center().x()) : std::abs(a.center().y() - b.center().y());
}

// Whether `a` is a better target than `b`.
bool beats(const QRectF &from, const QRectF &a, const QRectF &b, Direction d) {
    const bool aOverlaps = overlapsCrossAxis(from, a, d), bOverlaps = overlapsCrossAxis(from, b, d);
    // Exactly one candidate overlaps on the cross axis. Left and Right always prefer it. Up and
    // Down prefer it only while its gap is below the other's far-edge distance, so an overlapping
    // gap of 200 loses to a side candidate reaching 150 past from.
    if (aOverlaps != bOverlaps) {
        const QRectF &overlapping = aOverlaps ? a : b;
        const QRectF &other = aOverlaps ? b : a;
        const bool overlappingWins =
            !isVertical(d) || gap(from, overlapping, d) < gapToFarEdge(from, other, d);
        return overlappingWins == aOverlaps;
    }
    const qreal aGap = gap(from, a, d), bGap = gap(from, b, d);
    const qreal aOffset = centreOffset(from, a, d), bOffset = centreOffset(from, b, d);
    if (aOverlaps) {
        if (std::abs(aGap - bGap) > kEpsilon) return aGap < bGap;
        return aOffset < bOffset - kEpsilon;
    }
    // The gap weighs far more than the offset: gap 10 with offset 0 scores 1300, while gap 0 with
    // offset 30 scores 900 and wins.
    const qreal aScore = 13 * aGap * aGap + aOffset * aOffset;
    const qreal bScore = 13 * bGap * bGap + bOffset * bOffset;
    if (std::abs(aScore - bScore) > kEpsilon) return aScore < bScore;
    return aOffset < bOffset - kEpsilon;
}

// Squared distance between the nearest edges, zero when the rectangles touch or overlap, so the
// kEpsilon tolerance in nearestTo applies to squared values.
qreal rectGap(const QRectF &a, const QRectF &b) {
    const qreal dx = std::max<qreal>({0, a.left() - b.right(), b.left() - a.right()});
    const qreal dy = std::max<qreal>({0, a.top() - b.bottom(), b.top() - a.bottom()});
    return dx * dx + dy * dy;
}

qreal centreDistance(const QRectF &a, const QRectF &b) {
    const QPointF d = a.center() - b.center();
    return d.x() * d.x() + d.y() * d.y();
}

} // namespace

int nearestInDirection(const QRectF &from, Direction direction, const QList<QRectF> &candidates) {
    int best = -1;
    for (int i = 0; i < candidates.size(); ++i) {
        if (!liesTowards(from, candidates[i], direction)) continue;
        // beats returns false on a tie, so among equal candidates the earliest index stays.
        if (best < 0 || beats(from, candidates[i], candidates[best], direction)) best = i;
    }
    return best;
}

int nearestTo(const QRectF &to, const QList<QRectF> &candidates) {
    int best = -1;
    for (int i = 0; i < candidates.size(); ++i) {
        if (best < 0) {
            best = i;
            continue;
        }
        const qreal g = rectGap(to, candidates[i]), bestGap = rectGap(to, candidates[best]);
        if (g < bestGap - kEpsilon ||
            (std::abs(g - bestGap) <= kEpsilon && centreDistance(to, candidates[i]) < centreDistance(to, candidates[best])))
            best = i;
    }
    return best;
}

int firstInReadingOrder(const QList<QRectF> &candidates) {
    int best = -1;
    for (int i = 0; i < candidates.size(); ++i) {
        if (best < 0) {
            best = i;
            continue;
        }
        const QRectF &c = candidates[i], &b = candidates[best];
        if (c.top() < b.top() - kEpsilon || (std::abs(c.top() - b.top()) <= kEpsilon && c.left() < b.left()))
            best = i;
    }
    return best;
}

qreal revealPosition(qreal position, qreal extent, qreal start, qreal end, qreal minimum, qreal maximum) {
    qreal target = position;
    // With position 0, extent 100 and span 150..180, the end lies past 100, so the target is 180 -
    // 100 = 80.
    if (end - start > extent || start < position)
        target = start;
    else if (end > position + extent)
        target = end - extent;
    // When content is shorter than the viewport, maximum falls below minimum. Raising it keeps
    // std::clamp's bounds in order, and minimum wins.
    maximum = std::max(maximum, minimum);
    return std::clamp(target, minimum, maximum);
}

} // namespace dpad
