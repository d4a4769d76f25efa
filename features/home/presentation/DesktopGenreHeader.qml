pragma ComponentBehavior: Bound

import QtQuick
import Qt5Compat.GraphicalEffects
import Zentaphor

// The desktop genre chips of the home face: pills in a 44-high strip; the selected one filled with the accent and
// glowing. A click asks for that genre (undefined for "All").
ListView {
    id: chips
    objectName: "_DesktopGenreHeader"

    property HomeFace face: null
    property real sideInset: 48

    height: 44
    orientation: ListView.Horizontal
    spacing: 12
    leftMargin: sideInset
    rightMargin: sideInset
    boundsBehavior: Flickable.DragAndOvershootBounds
    clip: false
    model: face ? face.genres : null

    delegate: Item {
        id: chip
        required property var genreId
        required property string name
        required property bool selected
        required property int index
        objectName: "genreChip_" + index
        width: label.implicitWidth + 40
        height: 44

        RectangularGlow {
            anchors.fill: pill
            anchors.topMargin: 6
            glowRadius: 10
            spread: 0.15
            cornerRadius: 22 + glowRadius
            color: Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.35)
            opacity: chip.selected ? 1 : 0
            Behavior on opacity {
                NumberAnimation { duration: 200 }
            }
        }

        Rectangle {
            id: pill
            anchors.fill: parent
            radius: 22
            border.width: 1.5
            color: chip.selected
                ? AppTheme.primary
                : Qt.rgba(AppTheme.surfaceContainer.r, AppTheme.surfaceContainer.g, AppTheme.surfaceContainer.b,
                          area.containsMouse ? 0.95 : 0.7)
            border.color: chip.selected
                ? AppTheme.primary
                : Qt.rgba(AppTheme.outline.r, AppTheme.outline.g, AppTheme.outline.b, area.containsMouse ? 0.5 : 0.25)
            Behavior on color {
                ColorAnimation { duration: 200 }
            }
            Behavior on border.color {
                ColorAnimation { duration: 200 }
            }
        }

        Text {
            id: label
            anchors.centerIn: parent
            text: chip.name
            textFormat: Text.PlainText
            font.pixelSize: 14
            font.weight: chip.selected ? Font.Bold : Font.Medium
            color: chip.selected ? AppTheme.onPrimary : AppTheme.textSecondary
            Behavior on color {
                ColorAnimation { duration: 200 }
            }
        }

        MouseArea {
            id: area
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: chips.face.selectGenre(chip.genreId)
        }
    }
}
