import QtQuick
import QtQuick.Controls
import Zentaphor

// Accent fill with the on-accent colour; at least 52 high, radius 18, label 15 bold.
Button {
    id: control
    property color fillColor: AppTheme.primary
    property color labelColor: AppTheme.onPrimary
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
        color: control.enabled ? control.fillColor : Qt.darker(control.fillColor, 1.6)
        opacity: control.down ? 0.85 : 1
        FocusRing {
            shown: control.visualFocus
        }
    }
}
