import QtQuick
import QtQuick.Controls
import Zentaphor

// The page of "/library/history": every history title, newest first, in the television, desktop or mobile
// layout; titles open, single titles go (mobile and desktop), the whole history is
// cleared after a confirmation.
LayoutPage {
    id: screen
    objectName: "WatchHistoryScreen"

    // The application-wide holder's face.
    face: library
    readonly property LibraryFace library: LibraryFace {}

    television: Component { TvWatchHistoryLayout {} }
    desktop: Component { DesktopWatchHistoryLayout {} }
    mobile: Component { MobileWatchHistoryLayout {} }

    // Mobile and desktop: "Clear All" closes the dialog, then the page's face clears the history.
    function _showClearHistoryConfirmation() {
        clearDialog.open()
        return clearDialog
    }
    // Television: "Clear All" holds the focus first.
    function _showTvClearHistoryConfirmation() {
        tvClearDialog.open()
        return tvClearDialog
    }

    Connections {
        target: screen.content
        ignoreUnknownSignals: true
        function onClearRequested() {
            if (screen.layout === LayoutChooser.Television)
                screen._showTvClearHistoryConfirmation()
            else
                screen._showClearHistoryConfirmation()
        }
    }

    AppDialog {
        id: clearDialog
        objectName: "clearHistoryDialog"
        parent: Overlay.overlay
        width: 400
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        // The choice: cleared once the dialog has closed.
        property bool confirmed: false
        onAboutToShow: confirmed = false
        onClosed: if (confirmed) screen.library.clearHistory()
        title: "Clear Watch History?"
        contentItem: Text {
            wrapMode: Text.WordWrap
            textFormat: Text.PlainText
            color: AppTheme.textSecondary
            font.pixelSize: 14
            text: "This will permanently clear your entire watch history and continue watching queue."
        }
        footer: Row {
            layoutDirection: Qt.RightToLeft
            spacing: 8
            padding: 16
            FilledButton {
                objectName: "confirmClear"
                text: "Clear All"
                onClicked: {
                    clearDialog.confirmed = true
                    clearDialog.close()
                }
            }
            OutlinedButton {
                objectName: "cancelClear"
                text: "Cancel"
                onClicked: clearDialog.close()
            }
        }
    }

    Popup {
        id: tvClearDialog
        objectName: "tvClearHistoryDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        width: 440
        padding: 28
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        property bool confirmed: false
        onAboutToShow: confirmed = false
        onOpened: tvConfirm.DpadFocus.requestFocus()
        onClosed: if (confirmed) screen.library.clearHistory()
        Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.87) }
        enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 } }
        exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 200 } }
        background: Rectangle {
            color: "#1c1c22"
            radius: 20
        }
        // The popup's one child: it sizes the popup.
        Column {
            width: parent.width
            spacing: 14
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                font.family: "Material Icons"
                font.pixelSize: 44
                color: "white"
                text: "delete_sweep"
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 22
                font.weight: Font.Bold
                text: "Clear Watch History?"
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.7)
                font.pixelSize: 14
                text: "This will permanently clear your entire watch history and continue watching queue."
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 14
                Rectangle {
                    id: tvCancel
                    objectName: "tvCancelClear"
                    width: 150
                    height: 44
                    radius: 22
                    color: DpadFocus.focused ? "white" : Qt.rgba(1, 1, 1, 0.1)
                    DpadFocus.focusable: true
                    DpadFocus.onSelected: tvClearDialog.close()
                    Text {
                        anchors.centerIn: parent
                        textFormat: Text.PlainText
                        color: tvCancel.DpadFocus.focused ? "black" : Qt.rgba(1, 1, 1, 0.85)
                        font.pixelSize: 15
                        font.weight: Font.Bold
                        text: "Cancel"
                    }
                }
                Rectangle {
                    id: tvConfirm
                    objectName: "tvConfirmClear"
                    width: 150
                    height: 44
                    radius: 22
                    color: DpadFocus.focused ? "white" : "#D32F2F"
                    DpadFocus.focusable: true
                    DpadFocus.onSelected: {
                        tvClearDialog.confirmed = true
                        tvClearDialog.close()
                    }
                    Text {
                        anchors.centerIn: parent
                        textFormat: Text.PlainText
                        color: tvConfirm.DpadFocus.focused ? "black" : "white"
                        font.pixelSize: 15
                        font.weight: Font.Bold
                        text: "Clear All"
                    }
                }
            }
        }
    }
}
