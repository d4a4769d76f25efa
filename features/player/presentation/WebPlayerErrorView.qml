import QtQuick
import Zentaphor

// The web player's error view: black, the warning sign, "Unable to load video", the reason when there is one
// (plain text), and one button.
Rectangle {
    id: view

    property string reason: ""
    property string actionText: "Retry"
    property string actionName: "webPlayerRetry"
    signal actionClicked()

    color: "black"

    Column {
        anchors.centerIn: parent
        spacing: 16

        Canvas {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 48
            height: 48
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                ctx.fillStyle = "white"
                ctx.beginPath()
                ctx.arc(24, 24, 20, 0, Math.PI * 2)
                ctx.fill()
                ctx.fillStyle = "black"
                ctx.fillRect(21.5, 12, 5, 16)
                ctx.fillRect(21.5, 32, 5, 5)
            }
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Unable to load video"
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 18
            font.weight: Font.DemiBold
        }
        Text {
            objectName: "webPlayerErrorReason"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, view.width - 64)
            visible: view.reason.length > 0
            text: view.reason
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: "#b0b0b8"
            font.pixelSize: 13
        }
        FilledButton {
            objectName: view.actionName
            anchors.horizontalCenter: parent.horizontalCenter
            text: view.actionText
            onClicked: view.actionClicked()
        }
    }
}
