pragma ComponentBehavior: Bound

import QtQuick
import Zentaphor

// The television pages' top header: the product's name and a pill with the four tabs of the shell. The pill is
// one focus region: Left and Right stop at its ends, Up and Down leave it, and coming back focuses the tab
// focused last. Selecting another tab goes to that tab's root; the tab already selected does nothing.
Item {
    id: header
    objectName: "TvHeaderWidget"
    // The tab whose page shows the header, -1 on pages of no tab.
    property int selectedIndex: -1
    readonly property alias tabsRegion: pill

    implicitHeight: 96
    height: 96

    function selectTab(index) {
        if (index === header.selectedIndex || index < 0 || index >= ShellTabs.tabs.length)
            return
        AppRouter.go(ShellTabs.tabs[index].route)
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: Qt.rgba(0x05 / 255, 0x07 / 255, 0x0A / 255, 1.0) }
            GradientStop { position: 0.4; color: Qt.rgba(0x05 / 255, 0x07 / 255, 0x0A / 255, 0.85) }
            GradientStop { position: 0.75; color: Qt.rgba(0x05 / 255, 0x07 / 255, 0x0A / 255, 0.4) }
            GradientStop { position: 1.0; color: Qt.rgba(0x05 / 255, 0x07 / 255, 0x0A / 255, 0.0) }
        }
    }

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 36
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        Rectangle {
            width: 32
            height: 32
            radius: 8
            color: Qt.rgba(1, 1, 1, 0.08)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.12)
            anchors.verticalCenter: parent.verticalCenter
            Image {
                anchors.centerIn: parent
                width: 20
                height: 20
                source: "qrc:/qt/qml/Zentaphor/assets/logo.png"
                fillMode: Image.PreserveAspectFit
                asynchronous: true
            }
        }
        Text {
            text: "Zentaphor"
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 17
            font.weight: Font.Black
            font.letterSpacing: 0.4
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    Rectangle {
        id: pill
        objectName: "tv_top_header_region"
        anchors.right: parent.right
        anchors.rightMargin: 36
        anchors.verticalCenter: parent.verticalCenter
        width: 400
        height: 42
        radius: 21
        color: Qt.rgba(0, 0, 0, 0.6)
        DpadFocus.region: "tv_top_header_region"
        DpadFocus.leftEdge: DpadFocus.Stop
        DpadFocus.rightEdge: DpadFocus.Stop

        Row {
            id: tabRow
            anchors.fill: parent
            anchors.margins: 3
            Repeater {
                model: ShellTabs.tabs
                delegate: Rectangle {
                    id: tab
                    objectName: "_TvHeaderItem_" + index
                    required property var modelData
                    required property int index
                    readonly property bool selected: index === header.selectedIndex
                    readonly property bool focused: DpadFocus.focused
                    width: tabRow.width / ShellTabs.tabs.length
                    height: tabRow.height
                    radius: height / 2
                    color: focused ? "white" : selected ? Qt.rgba(1, 1, 1, 0.15) : "transparent"
                    DpadFocus.focusable: true
                    DpadFocus.onSelected: header.selectTab(index)
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.label
                    Accessible.checked: selected

                    readonly property color foreground: focused ? "black" : selected ? "white" : Qt.rgba(1, 1, 1, 0.6)
                    readonly property int weight: focused || selected ? Font.ExtraBold : Font.DemiBold

                    Row {
                        anchors.centerIn: parent
                        spacing: 6
                        Text {
                            text: tab.modelData.icon
                            font.family: "Material Icons"
                            font.pixelSize: 15
                            color: tab.foreground
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Text {
                            text: tab.modelData.label
                            textFormat: Text.PlainText
                            font.pixelSize: 13
                            font.weight: tab.weight
                            color: tab.foreground
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                }
            }
        }
    }
}
