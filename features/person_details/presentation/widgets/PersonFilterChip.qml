import QtQuick
import Zentaphor

// A filmography filter chip of the mobile and desktop pages: accent fill and bold text while selected.
Rectangle {
    id: chip

    property string label
    property bool selected: false
    property bool desktop: false
    signal clicked()

    implicitWidth: chipText.implicitWidth + 28
    implicitHeight: 36
    radius: 18
    color: selected ? AppTheme.primary : AppTheme.surfaceElevated
    border.width: 1
    border.color: selected ? AppTheme.primary : Qt.alpha(AppTheme.outline, 0.5)
    Behavior on color { ColorAnimation { duration: 200 } }

    Text {
        id: chipText
        objectName: "chipText"
        anchors.centerIn: parent
        textFormat: Text.PlainText
        font.pixelSize: 13
        font.weight: chip.selected ? Font.Bold : Font.Medium
        color: chip.selected ? AppTheme.onPrimary : AppTheme.textPrimary
        text: chip.label
        Behavior on color { ColorAnimation { duration: 200 } }
    }

    HoverHandler { cursorShape: chip.desktop ? Qt.PointingHandCursor : Qt.ArrowCursor }
    AppTapHandler { onTapped: chip.clicked() }
}
