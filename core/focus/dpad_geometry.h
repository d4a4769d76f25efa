#pragma once

#include <QList>
#include <QRectF>

// Geometry rules of D-pad focus movement, on rectangles in one coordinate space (the scene).
namespace dpad {

enum class Direction { Up, Down, Left, Right };

// The candidate the focus moves to from `from` when `direction` is pressed, or -1 when none lies that way.
// A candidate lies that way when it reaches further in the direction than `from` and does not start behind it.
// Candidates that overlap `from` on the cross axis come first (for Up and Down only while they are nearer than
// the far edge of the best candidate that does not overlap); among those the smallest gap wins, then the
// smallest offset of the centres. Others are ranked by 13 * gap^2 + offset^2.
int nearestInDirection(const QRectF &from, Direction direction, const QList<QRectF> &candidates);

// The candidate closest to `to`: smallest gap between the rectangles, then closest centres; -1 when empty.
int nearestTo(const QRectF &to, const QList<QRectF> &candidates);

// The first candidate in reading order: the topmost row first (tops within half a pixel count as one row),
// then the leftmost; -1 when empty.
int firstInReadingOrder(const QList<QRectF> &candidates);

// The scroll position along one axis that shows [start, end) in a viewport of `extent` that begins at
// `position`, moving as little as possible (the start wins when the span is longer than the viewport),
// clamped to [minimum, maximum].
qreal revealPosition(qreal position, qreal extent, qreal start, qreal end, qreal minimum, qreal maximum);

} // namespace dpad
