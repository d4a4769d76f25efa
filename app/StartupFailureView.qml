import QtQuick

// Shown instead of the root view when start-up fails: the reason on one line.
Rectangle {
    id: view
    objectName: "startupFailure"
    color: "#0B0B0F"

    property string reason

    Text {
        objectName: "startupFailureReason"
        anchors.centerIn: parent
        width: parent.width - 48
        horizontalAlignment: Text.AlignHCenter
        color: "#F5F5F7"
        font.pixelSize: 16
        textFormat: Text.PlainText
        maximumLineCount: 1
        elide: Text.ElideRight
        text: view.reason
    }
}
