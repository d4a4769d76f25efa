import QtQuick
import Zentaphor

// A thin ring over the download button: the average progress, or running without a value at 0.
Item {
    id: ring
    property real value: 0
    readonly property bool indeterminate: value <= 0
    Canvas {
        id: arc
        anchors.fill: parent
        property real shown: ring.indeterminate ? 0.25 : Math.min(1, ring.value)
        property color stroke: AppTheme.primary
        onShownChanged: requestPaint()
        onStrokeChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.lineWidth = 2.5
            ctx.strokeStyle = stroke
            ctx.beginPath()
            ctx.arc(width / 2, height / 2, width / 2 - 1.25, -Math.PI / 2, -Math.PI / 2 + shown * 2 * Math.PI)
            ctx.stroke()
        }
        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
            running: ring.visible && ring.indeterminate
        }
    }
}
