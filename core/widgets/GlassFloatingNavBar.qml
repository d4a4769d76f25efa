pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Zentaphor

// The mobile layout's floating bar: four tabs, the selected one twice as wide with its label.
Item {
    id: bar
    objectName: "_GlassFloatingNavBar"
    property int currentIndex: 0
    property Item backdrop: null
    signal tabSelected(int index)

    implicitHeight: 64

    GlassBackdrop {
        anchors.fill: parent
        backdrop: bar.backdrop
        radius: 32
    }
    Rectangle {
        anchors.fill: parent
        radius: 32
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, AppTheme.dark ? 0.12 : 0.6)
    }

    Row {
        id: row
        anchors.fill: parent
        anchors.margins: 6
        readonly property real share: width / (ShellTabs.tabs.length + 1)

        Repeater {
            model: ShellTabs.tabs
            delegate: AbstractButton {
                id: item
                objectName: "_NavBarItem_" + index
                required property var modelData
                required property int index
                readonly property bool selected: index === bar.currentIndex
                width: row.share * (selected ? 2 : 1)
                height: row.height
                Behavior on width { NumberAnimation { duration: 250; easing.type: Easing.OutCubic } }
                Accessible.role: Accessible.Button
                Accessible.name: modelData.label
                Accessible.checked: selected
                checkable: false
                background: Rectangle {
                    radius: 24
                    color: item.selected ? Qt.rgba(AppTheme.primaryForeground.r, AppTheme.primaryForeground.g,
                                                   AppTheme.primaryForeground.b, 0.12) : "transparent"
                    Behavior on color { ColorAnimation { duration: 300 } }
                }
                contentItem: Item {
                    Row {
                        anchors.centerIn: parent
                        spacing: 6
                        Text {
                            text: item.modelData.icon
                            font.family: "Material Icons"
                            font.pixelSize: 22
                            scale: item.selected ? 1.15 : 1.0
                            Behavior on scale { NumberAnimation { duration: 250; easing.type: Easing.OutBack } }
                            color: item.selected ? AppTheme.primaryForeground
                                                 : Qt.rgba(AppTheme.textSecondary.r, AppTheme.textSecondary.g,
                                                           AppTheme.textSecondary.b, 0.7)
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Text {
                            visible: item.selected
                            opacity: item.selected ? 1 : 0
                            Behavior on opacity { NumberAnimation { duration: 200 } }
                            text: item.modelData.label
                            textFormat: Text.PlainText
                            font.pixelSize: 13
                            font.bold: true
                            color: AppTheme.primaryForeground
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                }
                onClicked: bar.tabSelected(index)
            }
        }
    }
}
