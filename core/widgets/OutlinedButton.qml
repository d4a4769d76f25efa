import QtQuick
import QtQuick.Controls
import Zentaphor

// Text in the readable accent, border in the outline colour; at least 52 high, radius 18.
Button {
    id: control
    property color labelColor: AppTheme.primaryForeground
    property color borderColor: AppTheme.outline
    implicitHeight: Math.max(52, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 22
    rightPadding: 22
    topPadding: 14
    bottomPadding: 14
    font.pixelSize: 15
    font.bold: true
    contentItem: Text {
        text: control.text
        textFormat: Text.PlainText
        font: control.font
        color: control.labelColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        radius: 18
        color: control.down ? Qt.rgba(1, 1, 1, 0.06) : "transparent"
        border.width: 1
        border.color: control.borderColor
        FocusRing {
            shown: control.visualFocus
        }
    }
}
