pragma ComponentBehavior: Bound

import QtQuick
import Zentaphor

// The mobile genre chips of the home face: a 48-high strip on the background; the selected chip filled with the
// accent. A tap asks for that genre (undefined for "All"), also when it is already selected.
Rectangle {
    id: strip
    objectName: "_StickyCategoryHeaderDelegate"

    property HomeFace face: null
    property real sideInset: 18
    property color accent: AppTheme.primary

    height: 48
    color: AppTheme.background

    ListView {
        id: chips
        anchors.fill: parent
        anchors.topMargin: 6
        anchors.bottomMargin: 6
        orientation: ListView.Horizontal
        spacing: 8
        leftMargin: strip.sideInset
        rightMargin: strip.sideInset
        boundsBehavior: Flickable.DragAndOvershootBounds
        model: strip.face ? strip.face.genres : null

        delegate: Rectangle {
            id: chip
            required property var genreId
            required property string name
            required property bool selected
            required property int index
            objectName: "mobileGenreChip_" + index
            width: label.implicitWidth + 28
            height: chips.height
            radius: 14
            color: selected ? strip.accent : AppTheme.surfaceContainer
            border.width: selected ? 0 : 1
            border.color: Qt.rgba(AppTheme.outline.r, AppTheme.outline.g, AppTheme.outline.b, 0.25)

            Text {
                id: label
                anchors.centerIn: parent
                text: chip.name
                textFormat: Text.PlainText
                font.pixelSize: 13
                font.weight: chip.selected ? Font.Bold : Font.Medium
                color: chip.selected ? AppTheme.onPrimary : AppTheme.textSecondary
            }

            MouseArea {
                anchors.fill: parent
                onClicked: strip.face.selectGenre(chip.genreId)
            }
        }
    }
}
