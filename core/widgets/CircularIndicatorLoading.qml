import QtQuick
import QtQuick.Controls
import Zentaphor

// The application's busy indicator: a spinning arc in the accent colour, centred in its space.
Item {
    id: root
    objectName: "circularIndicatorLoading"
    implicitWidth: 36
    implicitHeight: 36

    Item {
        id: spinner
        anchors.centerIn: parent
        width: Math.min(root.width, root.height, 36)
        height: width

        Canvas {
            id: arc
            anchors.fill: parent
            property color stroke: AppTheme.primary
            onStrokeChanged: requestPaint()
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                ctx.lineWidth = 4
                ctx.lineCap = "round"
                ctx.strokeStyle = stroke
                ctx.beginPath()
                ctx.arc(width / 2, height / 2, width / 2 - 3, 0, Math.PI * 1.5)
                ctx.stroke()
            }
        }

        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
            running: root.visible
        }
    }
}
