import QtQuick
import QtQuick.Controls
import Zentaphor

// A round icon button (Material Icons glyph) with an optional tooltip.
AbstractButton {
    id: button
    property string glyph
    property int glyphSize: 20
    property color glyphColor: AppTheme.textPrimary
    property color fill: "transparent"
    property color borderColor: "transparent"
    property string tip: ""
    implicitWidth: 36
    implicitHeight: 36
    hoverEnabled: true
    ToolTip.visible: tip !== "" && hovered
    ToolTip.text: tip
    background: Rectangle {
        radius: width / 2
        color: button.hovered && button.fill.a === 0 ? Qt.rgba(1, 1, 1, 0.08) : button.fill
        border.width: button.borderColor.a > 0 ? 1 : 0
        border.color: button.borderColor
    }
    contentItem: Text {
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.family: "Material Icons"
        font.pixelSize: button.glyphSize
        color: button.glyphColor
        text: button.glyph
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
