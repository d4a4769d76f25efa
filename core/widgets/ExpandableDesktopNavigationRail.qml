pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zentaphor

// The desktop layout's rail: collapsed (88) with tooltips, or expanded (240) with labels; it starts collapsed.
Item {
    id: rail
    objectName: "_ExpandableDesktopNavigationRail"
    property int currentIndex: 0
    property Item backdrop: null
    property bool expanded: false
    signal tabSelected(int index)

    width: expanded ? 240 : 88
    Behavior on width { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }

    GlassBackdrop {
        anchors.fill: parent
        backdrop: rail.backdrop
    }
    Rectangle {
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: Qt.rgba(1, 1, 1, AppTheme.dark ? 0.12 : 0.6)
    }

    Row {
        id: brand
        anchors.top: parent.top
        anchors.topMargin: 24
        anchors.left: parent.left
        anchors.leftMargin: 26
        spacing: 12
        Image {
            source: "qrc:/qt/qml/Zentaphor/assets/logo.png"
            sourceSize.width: 36
            sourceSize.height: 36
            width: 36
            height: 36
        }
        Text {
            visible: rail.expanded
            anchors.verticalCenter: parent.verticalCenter
            text: "Zentaphor"
            textFormat: Text.PlainText
            color: AppTheme.textPrimary
            font.pixelSize: 16
            font.weight: Font.ExtraBold
            font.letterSpacing: 0.5
        }
    }

    Column {
        id: tabs
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        y: brand.y + brand.height + 36 + Math.max(0, (toggle.y - brand.y - brand.height - 36 - height) / 2)

        Repeater {
            model: ShellTabs.tabs
            delegate: AbstractButton {
                id: item
                objectName: "_ExpandableRailItem_" + index
                required property var modelData
                required property int index
                readonly property bool selected: index === rail.currentIndex
                width: tabs.width
                height: 56 + 12
                hoverEnabled: true
                Accessible.role: Accessible.Button
                Accessible.name: modelData.label
                ToolTip.visible: !rail.expanded && hovered
                ToolTip.text: modelData.label
                background: Rectangle {
                    y: 6
                    height: parent.height - 12
                    width: parent.width
                    radius: 16
                    color: item.selected ? Qt.rgba(AppTheme.primaryForeground.r, AppTheme.primaryForeground.g,
                                                   AppTheme.primaryForeground.b, 0.12) : "transparent"
                    Behavior on color { ColorAnimation { duration: 300 } }
                }
                contentItem: Item {
                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        x: rail.expanded ? 18 : (parent.width - 24) / 2
                        spacing: 14
                        // The selected icon grows by its font size around its centre rather than by a scale,
                        // so that it is drawn in one batch with the other texts.
                        Item {
                            implicitWidth: 24
                            implicitHeight: 24
                            Text {
                                objectName: "railIcon"
                                anchors.centerIn: parent
                                text: item.modelData.icon
                                font.family: "Material Icons"
                                font.pixelSize: item.selected ? 28 : 24
                                Behavior on font.pixelSize {
                                    NumberAnimation { duration: 250; easing.type: Easing.OutBack }
                                }
                                color: item.selected ? AppTheme.primaryForeground
                                                     : Qt.rgba(AppTheme.textSecondary.r, AppTheme.textSecondary.g,
                                                               AppTheme.textSecondary.b, 0.7)
                            }
                        }
                        Text {
                            visible: rail.expanded
                            anchors.verticalCenter: parent.verticalCenter
                            text: item.modelData.label
                            textFormat: Text.PlainText
                            font.pixelSize: 14
                            font.weight: item.selected ? Font.Bold : Font.Medium
                            color: item.selected ? AppTheme.primaryForeground : AppTheme.textSecondary
                        }
                    }
                }
                onClicked: rail.tabSelected(index)
            }
        }
    }

    AbstractButton {
        id: toggle
        objectName: "railToggle"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 20
        anchors.left: parent.left
        anchors.right: parent.right
        height: 44
        onClicked: rail.expanded = !rail.expanded
        contentItem: Item {
            Row {
                anchors.verticalCenter: parent.verticalCenter
                x: rail.expanded ? 30 : (parent.width - 24) / 2
                spacing: 8
                Text {
                    text: rail.expanded ? "chevron_left" : "chevron_right"
                    font.family: "Material Icons"
                    font.pixelSize: 24
                    color: AppTheme.textSecondary
                }
                Text {
                    visible: rail.expanded
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Collapse"
                    textFormat: Text.PlainText
                    font.pixelSize: 14
                    color: AppTheme.textSecondary
                }
            }
        }
        background: Item {}
    }
}
