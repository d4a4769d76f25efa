import QtQuick

// The one shimmer clock of a page: `value` runs from 0 to 1 in 1400 ms, again and again, while the page lives.
// Every ShimmerBox of the page reads the same one, so they sweep in step.
QtObject {
    id: clock

    property real value: 0
    property bool running: true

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
