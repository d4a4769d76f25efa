import QtQuick
import Zentaphor

// The one shimmer clock of a page: `value` runs from 0 to 1 in 1400 ms, again and again, while the page lives.
// Every ShimmerBox of the page reads the same one, so they sweep in step.
QtObject {
    id: clock

    property real value: 0
    property bool running: true
    // The band's stops, 0.3 behind and ahead of `value`, within the box; and its colour.
    readonly property real trail: Math.max(0, value - 0.3)
    readonly property real middle: value
    readonly property real lead: Math.min(1, value + 0.3)
    readonly property color band: Qt.rgba(AppTheme.surfaceContainer.r, AppTheme.surfaceContainer.g, AppTheme.surfaceContainer.b, 0.8)

    readonly property NumberAnimation animation: NumberAnimation {
        target: clock
        property: "value"
        from: 0
        to: 1
        duration: 1400
        loops: Animation.Infinite
        running: clock.running
    }
}
