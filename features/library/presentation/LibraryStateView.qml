import QtQuick
import Zentaphor

// The library holder's loading and error views; `loaded` tells the layout when to show its sections.
Item {
    id: view
    property LibraryFace face
    property color spinnerColor: AppTheme.primary
    property color errorColor: AppTheme.textPrimary
    readonly property int status: face ? face.status : LoadStatus.Initial
    readonly property bool loaded: status === LoadStatus.Loaded

    CircularIndicatorLoading {
        objectName: "libraryLoading"
        anchors.centerIn: parent
        visible: view.status === LoadStatus.Loading
    }
    Text {
        objectName: "libraryError"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 640)
        visible: view.status === LoadStatus.Error
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        textFormat: Text.PlainText
        color: view.errorColor
        font.pixelSize: 15
        text: view.face ? view.face.errorMessage : ""
    }
}
