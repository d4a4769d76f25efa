import QtQuick
import Zentaphor

// A floating message near the bottom: elevated surface, radius 18. show(text) displays it for `duration` ms.
Rectangle {
    id: bar
    objectName: "appSnackBar"
    property int duration: 3000
    property string message: ""
    function show(text) {
        message = text
        visible = true
        hideTimer.restart()
    }
    visible: false
    color: AppTheme.surfaceElevated
    radius: 18
    width: Math.min(parent ? parent.width - 32 : 400, label.implicitWidth + 40)
    height: label.implicitHeight + 28
    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
    anchors.bottom: parent ? parent.bottom : undefined
    anchors.bottomMargin: 24
    z: 900
    Text {
        id: label
        anchors.centerIn: parent
        width: Math.min(implicitWidth, bar.width - 40)
        text: bar.message
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: AppTheme.textPrimary
        font.pixelSize: 14
    }
    Timer {
        id: hideTimer
        interval: bar.duration
        onTriggered: bar.visible = false
    }
}
