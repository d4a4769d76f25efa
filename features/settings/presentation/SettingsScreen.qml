pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Zentaphor

// The page of "/library/settings": appearance (theme, accent colour), storage and privacy (the storage manager,
// the auto-delete choice) and the version, in one layout for every device. Changes go to the application-wide
// settings holder, which repaints the whole application, this page included.
Item {
    id: screen
    objectName: "SettingsScreen"

    property RouteScope route: null
    // The route's face.
    property SettingsPageFace face: route ? route.face as SettingsPageFace : null
    readonly property SettingsFace settings: face ? face.settings : null
    readonly property AppSnackBar messages: snackBar
    // The sheet open now, if any.
    property QtObject openSheet: null

    readonly property var themeOptions: [{name: "Dark"}, {name: "Light"}, {name: "System Default"}]
    readonly property var autoDeleteOptions: [{name: "Never"}, {name: "After 30 Days"}, {name: "After 90 Days"}]

    function _openSheet(component, properties) {
        const sheet = component.createObject(screen, properties)
        sheet.closed.connect(function() {
            if (screen.openSheet === sheet)
                screen.openSheet = null
            sheet.destroy()
        })
        screen.openSheet = sheet
        sheet.open()
        return sheet
    }

    function _showPickerBottomSheet(title, options, current, onPicked) {
        const sheet = _openSheet(pickerComponent, {title: title, options: options, current: current})
        sheet.picked.connect(onPicked)
        return sheet
    }

    function showThemePicker() {
        return _showPickerBottomSheet("Choose Theme", themeOptions, settings ? settings.theme : "",
                                      function(name) { if (screen.settings) screen.settings.changeTheme(name) })
    }

    function showAutoDeletePicker() {
        return _showPickerBottomSheet("Auto-Delete Watch History", autoDeleteOptions, settings ? settings.autoDelete : "",
                                      function(name) { if (screen.settings) screen.settings.changeAutoDelete(name) })
    }

    function _showAccentColorBottomSheet() {
        const sheet = _openSheet(pickerComponent, {title: "Accent Color", options: settings ? settings.accentColors : [],
                                                   current: settings ? settings.accentColorName : ""})
        sheet.picked.connect(function(name, color) {
            if (screen.settings)
                screen.settings.changeAccentColor(name, color)
        })
        return sheet
    }

    // Waits for the sheet to close, then measures the total again (the old text stays meanwhile).
    function showStorageManager() {
        const sheet = _openSheet(storageComponent, {messages: snackBar})
        sheet.closed.connect(function() {
            if (screen.face)
                screen.face.calculateTotalStorage()
        })
        return sheet
    }

    Component {
        id: pickerComponent
        SettingsPickerSheet {}
    }

    Component {
        id: storageComponent
        StorageManagerBottomSheet {}
    }

    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
    }

    component SectionHeader: Text {
        width: parent ? parent.width : 0
        leftPadding: 8
        topPadding: 18
        bottomPadding: 10
        textFormat: Text.PlainText
        color: AppTheme.primary
        font.pixelSize: 13
        font.weight: Font.Bold
        font.letterSpacing: 1.2
    }

    component SettingsRow: Rectangle {
        id: row
        property string glyph
        property string title
        property string value
        property bool chevron: true
        property bool divider: false
        signal tapped()
        width: parent ? parent.width : 0
        height: 64
        color: tap.pressed || DpadFocus.focused ? Qt.alpha(AppTheme.textPrimary, 0.08)
             : (hover.hovered && row.chevron ? Qt.alpha(AppTheme.textPrimary, 0.03) : "transparent")
        radius: 24
        border.width: DpadFocus.focused ? 2 : 0
        border.color: AppTheme.primary
        DpadFocus.focusable: row.chevron
        DpadFocus.onSelected: row.tapped()

        Rectangle {
            id: badge
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 38
            height: 38
            radius: 12
            color: Qt.alpha(AppTheme.primary, 0.14)
            Text {
                anchors.centerIn: parent
                font.family: "Material Icons"
                font.pixelSize: 20
                color: AppTheme.primary
                text: row.glyph
            }
        }
        Text {
            objectName: "rowTitle"
            anchors.left: badge.right
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            color: AppTheme.textPrimary
            font.pixelSize: 16
            font.weight: Font.DemiBold
            text: row.title
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: row.chevron ? 10 : 20
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Text {
                objectName: row.objectName + "Value"
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                color: AppTheme.textSecondary
                font.pixelSize: 14
                text: row.value
            }
            Text {
                objectName: "rowChevron"
                visible: row.chevron
                anchors.verticalCenter: parent.verticalCenter
                font.family: "Material Icons"
                font.pixelSize: 22
                color: AppTheme.textSecondary
                text: "chevron_right"
            }
        }
        Rectangle {
            objectName: "rowDivider"
            visible: row.divider
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.leftMargin: 68
            anchors.right: parent.right
            anchors.rightMargin: 16
            height: 1
            color: Qt.alpha(AppTheme.outline, 0.35)
        }
        HoverHandler {
            id: hover
            enabled: row.chevron
            cursorShape: Qt.PointingHandCursor
        }
        AppTapHandler {
            id: tap
            enabled: row.chevron
            onTapped: row.tapped()
        }
    }

    Item {
        id: topBar
        objectName: "settingsTopBar"
        width: parent.width
        height: 64
        LibraryIconButton {
            objectName: "backButton"
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 38
            height: 38
            glyph: "arrow_back_ios_new"
            glyphSize: 16
            fill: DpadFocus.focused ? AppTheme.textPrimary : Qt.alpha(AppTheme.surfaceContainer, 0.8)
            glyphColor: DpadFocus.focused ? AppTheme.background : AppTheme.textPrimary
            borderColor: Qt.alpha(AppTheme.outline, 0.4)
            DpadFocus.focusable: true
            DpadFocus.onSelected: AppRouter.pop()
            onClicked: AppRouter.pop()
        }
        Text {
            objectName: "screenTitle"
            x: 66
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            color: AppTheme.textPrimary
            font.pixelSize: 22
            font.weight: Font.Bold
            text: "Settings"
        }
    }

    Flickable {
        id: flick
        objectName: "settingsBody"
        anchors.top: topBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: body.implicitHeight + 40
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: body
            width: Math.min(flick.width - 32, 720)
            x: (flick.width - width) / 2

            SectionHeader { objectName: "appearanceHeader"; text: "APPEARANCE" }
            AppCard {
                width: parent.width
                height: appearance.implicitHeight
                Column {
                    id: appearance
                    width: parent.width
                    SettingsRow {
                        objectName: "themeRow"
                        glyph: "dark_mode"
                        title: "Theme"
                        value: screen.settings ? screen.settings.theme : ""
                        divider: true
                        onTapped: screen.showThemePicker()
                    }
                    SettingsRow {
                        objectName: "accentColorRow"
                        glyph: "palette"
                        title: "Accent Color"
                        value: screen.settings ? screen.settings.accentColorName : ""
                        onTapped: screen._showAccentColorBottomSheet()
                    }
                }
            }

            SectionHeader { objectName: "storageHeader"; text: "STORAGE & PRIVACY" }
            AppCard {
                width: parent.width
                height: storage.implicitHeight
                Column {
                    id: storage
                    width: parent.width
                    SettingsRow {
                        objectName: "manageStorageRow"
                        glyph: "storage"
                        title: "Manage Storage"
                        value: screen.face ? screen.face.storageText : ""
                        divider: true
                        onTapped: screen.showStorageManager()
                    }
                    SettingsRow {
                        objectName: "autoDeleteRow"
                        glyph: "auto_delete"
                        title: "Auto-Delete History"
                        value: screen.settings ? screen.settings.autoDelete : ""
                        onTapped: screen.showAutoDeletePicker()
                    }
                }
            }

            SectionHeader { objectName: "aboutHeader"; text: "ABOUT" }
            AppCard {
                width: parent.width
                height: about.implicitHeight
                Column {
                    id: about
                    width: parent.width
                    SettingsRow {
                        objectName: "versionRow"
                        glyph: "info"
                        title: "Version"
                        value: screen.face ? screen.face.versionText : ""
                        chevron: false
                    }
                }
            }
        }
    }

    AppSnackBar {
        id: snackBar
        objectName: "settingsSnackBar"
        parent: Overlay.overlay
        z: 1000
    }
}
