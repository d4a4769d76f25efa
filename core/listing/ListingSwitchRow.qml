pragma ComponentBehavior: Bound

import QtQuick
import Zentaphor

// A listing's pinned switch row: the type tabs at the left and the number of titles loaded at the right.
Rectangle {
    id: row
    objectName: "switchRow"
    color: AppTheme.background

    required property ListingMetrics metrics
    required property bool desktop
    // The tabs, left to right: [{label, type}].
    required property var tabs
    required property string currentType
    required property bool showsCount
    required property int count

    signal typeChosen(string mediaType)

    Rectangle {
        anchors.left: parent.left
        anchors.leftMargin: row.metrics.sidePadding
        anchors.verticalCenter: parent.verticalCenter
        width: tabRow.implicitWidth + 8
        height: tabRow.implicitHeight + 8
        radius: height / 2
        color: AppTheme.surfaceContainer
        border.color: Qt.alpha(AppTheme.outline, 0.3)

        Row {
            id: tabRow
            anchors.centerIn: parent
            spacing: 4
            Repeater {
                model: row.tabs
                delegate: Rectangle {
                    id: tab
                    required property var modelData
                    readonly property bool selected: modelData.type === row.currentType
                    objectName: "tab_" + modelData.type
                    width: tabLabel.implicitWidth + 32
                    height: tabLabel.implicitHeight + 16
                    radius: height / 2
                    color: selected ? AppTheme.primary : "transparent"
                    Behavior on color { ColorAnimation { duration: 200 } }

                    Text {
                        id: tabLabel
                        anchors.centerIn: parent
                        font.pixelSize: row.metrics.tabLabelSize
                        font.weight: tab.selected ? Font.Bold : Font.Medium
                        color: tab.selected ? "#0B0F0C" : AppTheme.textSecondary
                        textFormat: Text.PlainText
                        text: tab.modelData.label
                        Behavior on color { ColorAnimation { duration: 200 } }
                    }
                    HoverHandler { cursorShape: row.desktop ? Qt.PointingHandCursor : Qt.ArrowCursor }
                    AppTapHandler { onTapped: row.typeChosen(tab.modelData.type) }
                }
            }
        }
    }

    Text {
        objectName: "countText"
        anchors.right: parent.right
        anchors.rightMargin: row.metrics.sidePadding
        anchors.verticalCenter: parent.verticalCenter
        visible: row.showsCount
        color: AppTheme.textSecondary
        font.pixelSize: row.metrics.countSize
        font.weight: Font.DemiBold
        textFormat: Text.PlainText
        text: row.count + row.metrics.countSuffix
    }
}
