import QtQuick
import Zentaphor

// The library holder's loading and error views; `loaded` tells the layout when to show its sections.
Item {
    id: view
    property LibraryFace face
    property color spinnerColor: AppTheme.primary
    property color errorColor: AppTheme.textPrimary
    readonly property string status: face ? face.status : "initial"
    readonly property bool loaded: status === "loaded"

    CircularIndicatorLoading {
        objectName: "libraryLoading"
        anchors.centerIn: parent
        visible: view.status === "loading"
    }
    Text {
        objectName: "libraryError"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 640)
        visible: view.status === "error"
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        textFormat: Text.PlainText
        color: view.errorColor
        font.pixelSize: 15
        text: view.face ? view.face.errorMessage : ""
    }
}
