pragma ComponentBehavior: Bound

import QtQuick
import Zentaphor

// A new custom folder: a name (trimmed, not empty) and one of the six folder icons; "Create Folder" sends it to
// the application-wide library holder and closes. Opened by CreatePlaylistBottomSheet.open.
AppBottomSheet {
    id: sheet
    objectName: "CreatePlaylistBottomSheet"

    property QtObject context: null
    // The library screens' form: 100 pixels of space under the button.
    property bool withBottomSpace: false
    property string selectedIconName: "folder_rounded"
    readonly property string trimmedName: nameField.text.trim()
    readonly property bool canCreate: trimmedName.length > 0
    readonly property var iconOptions: [
        { name: "folder_rounded", label: "Folder" },
        { name: "local_activity", label: "Binge" },
        { name: "rocket_launch", label: "Sci-Fi" },
        { name: "flash_on", label: "Action" },
        { name: "favorite", label: "Favorites" },
        { name: "bookmark", label: "Saved" }
    ]

    readonly property LibraryFace library: LibraryFace {}

    function create() {
        if (!sheet.canCreate)
            return
        sheet.library.createPlaylist(sheet.trimmedName, sheet.selectedIconName)
        sheet.close()
    }

    // Rises with an on-screen keyboard.
    readonly property var inputMethod: Qt.inputMethod
    bottomPadding: (inputMethod.keyboardRectangle ? inputMethod.keyboardRectangle.height : 0) + 24
    contentHeight: column.implicitHeight
    onOpened: nameField.forceActiveFocus()

    Column {
        id: column
        width: parent ? parent.width : 0
        spacing: 18

        Column {
            width: parent.width
            spacing: 10
            Rectangle {
                objectName: "headingBadge"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 56
                height: 56
                radius: 28
                color: Qt.alpha(AppTheme.primary, 0.15)
                Text {
                    anchors.centerIn: parent
                    font.family: "Material Icons"
                    font.pixelSize: 28
                    color: AppTheme.primary
                    text: "playlist_add"
                }
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                color: AppTheme.textPrimary
                font.pixelSize: 20
                font.bold: true
                textFormat: Text.PlainText
                text: "Create Custom Folder"
            }
        }

        AppTextField {
            id: nameField
            objectName: "nameField"
            width: parent.width
            placeholderText: "Folder Name (e.g., Weekend Binge)"
            background: Rectangle {
                radius: 20
                color: AppTheme.surfaceElevated
                border.width: nameField.activeFocus ? 1.5 : 1
                border.color: nameField.activeFocus ? AppTheme.primary : Qt.alpha(AppTheme.outline, 0.4)
            }
        }

        Text {
            color: AppTheme.textSecondary
            font.pixelSize: 14
            font.weight: Font.DemiBold
            textFormat: Text.PlainText
            text: "Choose Folder Icon"
        }

        ListView {
            id: iconRow
            objectName: "iconOptions"
            width: parent.width
            height: 84
            orientation: ListView.Horizontal
            spacing: 10
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: sheet.iconOptions
            delegate: Rectangle {
                id: option
                required property var modelData
                readonly property bool selected: sheet.selectedIconName === modelData.name
                objectName: "iconOption_" + modelData.name
                width: 76
                height: 80
                radius: 16
                color: selected ? AppTheme.primary : AppTheme.surfaceElevated
                border.width: selected ? 2 : 1
                border.color: selected ? AppTheme.primary : Qt.alpha(AppTheme.outline, 0.3)
                Behavior on color { ColorAnimation { duration: 200 } }
                Column {
                    anchors.centerIn: parent
                    spacing: 6
                    FolderIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        iconName: option.modelData.name
                        color: option.selected ? AppTheme.onPrimary : AppTheme.textSecondary
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        color: option.selected ? AppTheme.onPrimary : AppTheme.textSecondary
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                        textFormat: Text.PlainText
                        text: option.modelData.label
                    }
                }
                AppTapHandler {
                    onTapped: sheet.selectedIconName = option.modelData.name
                }
            }
        }

        FilledButton {
            objectName: "createButton"
            width: parent.width
            text: "Create Folder"
            enabled: sheet.canCreate
            onClicked: sheet.create()
        }

        Item {
            objectName: "bottomSpace"
            width: parent.width
            height: 100
            visible: sheet.withBottomSpace
        }
    }
}
