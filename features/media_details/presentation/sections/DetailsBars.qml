pragma ComponentBehavior: Bound

import QtQuick
import Zentaphor

// A placeholder of a few bars in a row or a column. Each bar is {w, h, r}: its width, height and corner radius;
// `fit: true` keeps it within `room` (no `w`: as wide as `room`), `c` gives it a colour of its own. With an
// animation the bars shimmer, else they are plain blocks of `colour`.
Grid {
    id: bars

    property var shapes: []
    property bool vertical: false
    // A row's bars centred on one line, a column's on one axis.
    property bool centred: false
    property real room: 0
    property ShimmerAnimation animation: null
    property color colour: AppTheme.surfaceElevated

    columns: vertical ? 1 : Math.max(1, shapes.length)
    horizontalItemAlignment: centred ? Grid.AlignHCenter : Grid.AlignLeft
    verticalItemAlignment: centred ? Grid.AlignVCenter : Grid.AlignTop

    Repeater {
        model: bars.shapes
        delegate: Rectangle {
            id: bar
            required property var modelData
            width: bar.modelData.fit ? Math.min(bar.modelData.w || bars.room, bars.room) : bar.modelData.w
            height: bar.modelData.h
            radius: bar.modelData.r
            color: bars.animation ? "transparent" : (bar.modelData.c || bars.colour)
            ShimmerBox {
                anchors.fill: parent
                visible: bars.animation !== null
                radius: bar.radius
                animation: bars.animation
            }
        }
    }
}
