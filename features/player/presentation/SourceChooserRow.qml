import QtQuick
import Zentaphor

// One row of the source chooser: an icon, a title, an optional second line and an optional badge. A D-pad
// focusable item; a focused row grows to 105% with a white border.
Rectangle {
    id: row

    property string icon: "play_arrow"
    property string title
    property string detail
    property string badge
    // The native row: accent tint, gradient and border; filled with the accent when focused.
    property bool highlighted: false
    readonly property bool focused: DpadFocus.focused

    signal chosen()

    implicitHeight: detail.length > 0 ? 70 : 58
    radius: 16
    scale: focused ? 1.05 : 1.0
    Behavior on scale { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
    color: focused && highlighted ? AppTheme.primary : AppTheme.surfaceElevated
    gradient: highlighted && !focused ? tint : null
    border.width: focused ? 2 : highlighted ? 1.5 : 1
    border.color: focused ? "white" : highlighted ? AppTheme.primary : Qt.rgba(1, 1, 1, 0.08)

    readonly property color foreground: focused && highlighted ? "black" : highlighted ? AppTheme.primaryForeground
                                                                                     : AppTheme.textPrimary

    Gradient {
        id: tint
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.28) }
        GradientStop { position: 1; color: Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.08) }
    }

    DpadFocus.focusable: true
    DpadFocus.onSelected: row.chosen()
    Accessible.role: Accessible.Button
    Accessible.name: row.title

    AppTapHandler { onTapped: row.chosen() }

    Text {
        id: iconText
        anchors.left: parent.left
        anchors.leftMargin: 18
        anchors.verticalCenter: parent.verticalCenter
        text: row.icon
        font.family: "Material Icons"
        font.pixelSize: 26
        color: row.foreground
    }

    Column {
        anchors.left: iconText.right
        anchors.leftMargin: 14
        anchors.right: badgeFrame.visible ? badgeFrame.left : parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3
        Text {
            width: parent.width
            text: row.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 16
            font.weight: Font.Bold
            color: row.foreground
        }
        Text {
            width: parent.width
            visible: row.detail.length > 0
            text: row.detail
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 12
            color: row.focused && row.highlighted ? "black" : AppTheme.textSecondary
        }
    }

    Rectangle {
        id: badgeFrame
        visible: row.badge.length > 0
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: badgeText.implicitWidth + 14
        height: badgeText.implicitHeight + 6
        radius: 6
        color: "transparent"
        border.width: 1
        border.color: row.foreground
        Text {
            id: badgeText
            anchors.centerIn: parent
            text: row.badge
            textFormat: Text.PlainText
            font.pixelSize: 11
            font.weight: Font.DemiBold
            color: row.foreground
        }
    }
}
