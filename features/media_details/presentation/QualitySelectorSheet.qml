pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Zentaphor

// The download source sheet of the mobile title page: "Select Download Source", provider tabs, and the sources
// of the selected provider with their quality and format. A row tap requests the download (after the
// advertisement gate while "show_ads" is on) and closes the sheet; a running quality only says so. Opened by
// TitleSheetOpener::openDownloadSources, which fetches the sources of the title (or of its episode).
AppBottomSheet {
    id: sheet
    objectName: "qualitySelectorSheet"

    // Made by its opener with the title and the episode.
    required property QualitySelectorFace face

    topPadding: 0
    leftPadding: 0
    rightPadding: 0
    bottomPadding: 0
    height: parent ? Math.min(parent.height * 0.75, body.implicitHeight) : 0
    cornerRadius: 24
    dimOpacity: 0.54
    slidesIn: false
    handleColor: Qt.alpha(AppTheme.outline, 0.5)

    // The popup's one child: it fills the popup, and its implicit size sizes it. Its top leaves room for the
    // handle.
    Column {
        anchors.fill: parent
        id: body
        topPadding: 32
        bottomPadding: 24
        spacing: 0

        Text {
            x: 20
            text: "Select Download Source"
            textFormat: Text.PlainText
            color: AppTheme.textPrimary
            font.pixelSize: 18
            font.bold: true
        }
        Item { width: 1; height: 16 }

        // Loading: three still rows.
        Column {
            objectName: "loadingRows"
            visible: sheet.face.isLoading
            x: 16
            spacing: 12
            Repeater {
                model: 3
                delegate: Rectangle {
                    width: sheet.width - 32
                    height: 70
                    radius: 16
                    color: AppTheme.surfaceElevated
                    border.width: 1
                    border.color: Qt.alpha(AppTheme.outline, 0.3)
                }
            }
        }

        // Loaded without sources.
        Column {
            objectName: "emptyState"
            visible: !sheet.face.isLoading && sheet.face.providers.length === 0
            width: sheet.width
            spacing: 12
            topPadding: 24
            bottomPadding: 24
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                font.family: "Material Icons"
                font.pixelSize: 48
                color: AppTheme.textSecondary
                text: "cloud_off"
            }
            Text {
                objectName: "emptyText"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "No MovieBox Download Sources Found"
                textFormat: Text.PlainText
                color: AppTheme.textPrimary
                font.pixelSize: 16
                font.bold: true
            }
        }

        // Provider tabs.
        ListView {
            id: tabs
            objectName: "providerTabs"
            visible: !sheet.face.isLoading && sheet.face.providers.length > 0
            x: 16
            width: sheet.width - 32
            height: visible ? 38 : 0
            orientation: ListView.Horizontal
            spacing: 10
            model: sheet.face.providers
            delegate: Rectangle {
                id: tab
                objectName: "providerTab"
                required property string modelData
                required property int index
                readonly property bool selected: index === sheet.face.selectedTabIndex
                readonly property string label: modelData
                width: tabRow.implicitWidth + 28
                height: 38
                radius: 19
                color: selected ? Qt.alpha(AppTheme.primary, 0.15) : AppTheme.surfaceElevated
                border.width: selected ? 1.2 : 1
                border.color: selected ? Qt.alpha(AppTheme.primary, 0.8) : Qt.alpha(AppTheme.outline, 0.3)
                Behavior on color { ColorAnimation { duration: 250; easing.type: Easing.OutCubic } }
                Row {
                    id: tabRow
                    anchors.centerIn: parent
                    spacing: 6
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        font.family: "Material Icons"
                        font.pixelSize: 14
                        color: tab.selected ? AppTheme.primary : AppTheme.textSecondary
                        text: "dns"
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: tab.modelData
                        textFormat: Text.PlainText
                        color: tab.selected ? AppTheme.primary : AppTheme.textSecondary
                        font.pixelSize: 13
                        font.bold: tab.selected
                    }
                }
                AppTapHandler { onTapped: sheet.face.selectedTabIndex = tab.index }
            }
        }
        Item { width: 1; height: tabs.visible ? 14 : 0 }

        ListView {
            id: list
            objectName: "sourceRows"
            visible: !sheet.face.isLoading && sheet.face.providers.length > 0
            x: 16
            width: sheet.width - 32
            height: visible ? Math.min(contentHeight, (sheet.parent ? sheet.parent.height * 0.75 : 600) - 140) : 0
            spacing: 10
            clip: true
            boundsBehavior: Flickable.DragAndOvershootBounds
            model: sheet.face.rows
            delegate: Rectangle {
                id: row
                objectName: "sourceRow"
                required property int index
                required property string key
                required property string qualityLabel
                required property string formatLine
                required property bool downloading
                width: list.width
                height: 70
                radius: 16
                color: AppTheme.surfaceElevated
                border.width: 1
                border.color: Qt.alpha(AppTheme.outline, 0.3)
                Rectangle {
                    x: 14
                    anchors.verticalCenter: parent.verticalCenter
                    width: 40
                    height: 40
                    radius: 20
                    color: Qt.alpha(AppTheme.primary, 0.15)
                    Text {
                        anchors.centerIn: parent
                        font.family: "Material Icons"
                        font.pixelSize: 22
                        color: AppTheme.primary
                        text: "high_quality"
                    }
                }
                Column {
                    x: 68
                    width: parent.width - 120
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 3
                    Text {
                        objectName: "qualityLabel"
                        width: parent.width
                        text: row.qualityLabel
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: AppTheme.textPrimary
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                    }
                    Text {
                        objectName: "formatLine"
                        width: parent.width
                        text: row.formatLine
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: AppTheme.textSecondary
                        font.pixelSize: 12
                    }
                }
                Text {
                    objectName: "rowIcon"
                    anchors.right: parent.right
                    anchors.rightMargin: 18
                    anchors.verticalCenter: parent.verticalCenter
                    font.family: "Material Icons"
                    font.pixelSize: 24
                    color: row.downloading ? AppTheme.primary : AppTheme.textSecondary
                    text: row.downloading ? "cloud_done" : "download"
                }
                AppTapHandler { onTapped: sheet.face.choose(row.index) }
            }
        }
    }
}
