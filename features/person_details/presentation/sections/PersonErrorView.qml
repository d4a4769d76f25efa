import QtQuick
import Zentaphor

// The person page when the person could not be read: the face's message and a retry button (on a television,
// a focusable one that takes the focus as it shows).
Column {
    id: error

    required property PersonDetailsFace face
    required property PersonMetrics metrics

    objectName: "errorView"
    anchors.centerIn: parent
    width: metrics.errorWidth > 0 ? Math.min(parent.width - metrics.errorInset, metrics.errorWidth)
                                  : parent.width - metrics.errorInset
    spacing: 12
    visible: face !== null && face.status === LoadStatus.Error

    Text {
        objectName: "errorText"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        color: error.metrics.errorColor
        font.pixelSize: error.metrics.errorSize
        text: error.face ? error.face.errorMessage : ""
    }
    FilledButton {
        objectName: "retryButton"
        visible: !error.metrics.television
        anchors.horizontalCenter: parent.horizontalCenter
        text: "Retry"
        onClicked: if (error.face) error.face.load()
    }
    Rectangle {
        id: retry
        objectName: "retryButton"
        visible: error.metrics.television
        anchors.horizontalCenter: parent.horizontalCenter
        width: retryText.implicitWidth + 48
        height: 48
        radius: 24
        color: DpadFocus.focused ? "white" : AppTheme.primary
        DpadFocus.focusable: error.metrics.television
        DpadFocus.onSelected: if (error.face) error.face.load()
        onVisibleChanged: if (visible) retryFocusLater.restart()
        Timer {
            id: retryFocusLater
            interval: 0
            onTriggered: retry.DpadFocus.requestFocus()
        }
        Text {
            id: retryText
            anchors.centerIn: parent
            textFormat: Text.PlainText
            font.pixelSize: 16
            font.bold: true
            color: retry.DpadFocus.focused ? "black" : AppTheme.onPrimary
            text: "Retry"
        }
    }
}
