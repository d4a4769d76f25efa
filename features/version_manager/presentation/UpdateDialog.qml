import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zentaphor

// The invitation to update: a card over a dark barrier. A required update cannot be dismissed.
Popup {
    id: dialog
    objectName: "updateDialog"

    property string version: ""
    property bool forceUpdate: false
    property string releaseNotes: ""

    // "Update Now" was pressed; the dialog stays open.
    signal updateRequested()

    readonly property string defaultNotes: "A new version of Zentaphor is available with performance improvements and bug fixes."

    anchors.centerIn: Overlay.overlay
    width: 420
    padding: 24
    modal: true
    focus: true
    closePolicy: forceUpdate ? Popup.NoAutoClose : (Popup.CloseOnEscape | Popup.CloseOnPressOutside)

    Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.75)
    }

    enter: Transition {
        ParallelAnimation {
            NumberAnimation { property: "scale"; from: 0.85; to: 1.0; duration: 300; easing.type: Easing.OutBack }
            NumberAnimation { property: "opacity"; from: 0.0; to: 1.0; duration: 300; easing.type: Easing.OutCubic }
        }
    }

    background: Rectangle {
        radius: 28
        color: Qt.rgba(AppTheme.surfaceElevated.r, AppTheme.surfaceElevated.g, AppTheme.surfaceElevated.b, 0.95)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.08)
    }

    ColumnLayout {
        objectName: "updateCard"
        width: dialog.availableWidth
        spacing: 0
        Accessible.role: Accessible.Dialog
        Accessible.name: "Update Dialog"

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 64
            implicitHeight: 64
            radius: 32
            color: Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.15)

            Text {
                anchors.centerIn: parent
                text: "\u21BB"
                textFormat: Text.PlainText
                color: AppTheme.primary
                font.pixelSize: 32
                font.weight: Font.Bold
            }
        }

        Text {
            objectName: "updateTitle"
            Layout.topMargin: 20
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            textFormat: Text.PlainText
            text: dialog.forceUpdate ? "Update Required" : "New Update Available"
            color: AppTheme.textPrimary
            font.pixelSize: 21
            font.weight: Font.DemiBold
            font.letterSpacing: -0.2
        }

        Text {
            objectName: "updateVersion"
            Layout.topMargin: 8
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: "Version " + dialog.version + " is ready"
            color: AppTheme.primary
            font.pixelSize: 15
            font.weight: Font.DemiBold
        }

        Text {
            objectName: "updateNotes"
            Layout.topMargin: 16
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: dialog.releaseNotes.length > 0 ? dialog.releaseNotes : dialog.defaultNotes
            color: AppTheme.textSecondary
            font.pixelSize: 15
            lineHeight: 1.45
        }

        RowLayout {
            Layout.topMargin: 24
            Layout.fillWidth: true
            spacing: 12

            Button {
                id: laterButton
                objectName: "laterButton"
                visible: !dialog.forceUpdate
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.preferredHeight: 52
                text: "Later"
                onClicked: dialog.close()
                contentItem: Text {
                    text: laterButton.text
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: Qt.rgba(1, 1, 1, 0.7)
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                }
                background: Rectangle {
                    radius: 18
                    color: "transparent"
                    border.width: 1
                    border.color: Qt.rgba(1, 1, 1, 0.7)
                }
            }

            Button {
                id: updateButton
                objectName: "updateNowButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 2
                Layout.preferredHeight: 52
                text: "Update Now"
                onClicked: dialog.updateRequested()
                contentItem: Text {
                    text: updateButton.text
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: "#062218"
                    font.pixelSize: 15
                    font.weight: Font.ExtraBold
                }
                background: Rectangle {
                    radius: 18
                    color: AppTheme.primary
                }
            }
        }
    }
}
