import QtQuick

// The television's virtual cursor: a white disc with a pointer glyph whose top left corner sits 12 pixels
// above and left of the cursor point. It takes no pointer input.
Item {
    id: cursor
    objectName: "webPlayerCursor"

    property real pointX: 0
    property real pointY: 0
    property bool shown: false
    property bool pressed: false

    x: pointX - 12
    y: pointY - 12
    width: 28
    height: 28
    opacity: shown ? 1 : 0
    scale: pressed ? 0.7 : 1
    enabled: false

    Behavior on opacity {
        NumberAnimation { duration: 300 }
    }
    Behavior on scale {
        NumberAnimation { duration: 100 }
    }

    // The soft shadow.
    Rectangle {
        x: 1
        y: 3
        width: parent.width + 2
        height: parent.height + 2
        radius: width / 2
        color: "#55000000"
    }

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "white"

        // A 20-point pointer-click glyph.
        Canvas {
            anchors.centerIn: parent
            width: 20
            height: 20
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                ctx.fillStyle = "black"
                ctx.beginPath()
                ctx.moveTo(6, 3)
                ctx.lineTo(6, 17)
                ctx.lineTo(9.5, 13.5)
                ctx.lineTo(12, 18.5)
                ctx.lineTo(14, 17.5)
                ctx.lineTo(11.5, 12.5)
                ctx.lineTo(16, 12.5)
                ctx.closePath()
                ctx.fill()
                ctx.strokeStyle = "black"
                ctx.lineWidth = 1.4
                ctx.beginPath()
                ctx.moveTo(2.5, 3)
                ctx.lineTo(4, 4.2)
                ctx.moveTo(6.5, 0.5)
                ctx.lineTo(6.5, 1.8)
                ctx.moveTo(1.5, 7)
                ctx.lineTo(3, 7)
                ctx.stroke()
            }
        }
    }
}
