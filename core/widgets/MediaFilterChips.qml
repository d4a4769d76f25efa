pragma ComponentBehavior: Bound

import QtQuick
import Zentaphor

// The three filter chips "All", "Movies" and "Series" (values "All", "movie", "tv"). `large` is the desktop
// form with a shadow under the chosen chip and the click cursor.
Row {
    id: chips
    property string selectedFilter: "All"
    property bool large: false
    signal chosen(string value)
    spacing: 10

    Repeater {
        model: [{value: "All", label: "All"}, {value: "movie", label: "Movies"}, {value: "tv", label: "Series"}]
        delegate: Rectangle {
            id: chip
            required property var modelData
            readonly property bool selected: modelData.value === chips.selectedFilter
            objectName: "filterChip_" + modelData.value
            width: label.implicitWidth + (chips.large ? 40 : 30)
            height: chips.large ? 40 : 34
            radius: height / 2
            color: selected ? AppTheme.primary : AppTheme.surfaceContainer
            border.width: 1
            border.color: selected ? AppTheme.primary
                                   : Qt.rgba(AppTheme.outline.r, AppTheme.outline.g, AppTheme.outline.b, 0.4)
            Behavior on color { ColorAnimation { duration: 200 } }
            Text {
                id: label
                anchors.centerIn: parent
                textFormat: Text.PlainText
                color: chip.selected ? AppTheme.onPrimary : AppTheme.textSecondary
                font.pixelSize: chips.large ? 15 : 14
                font.weight: chip.selected ? Font.Bold : Font.Medium
                text: chip.modelData.label
            }
            HoverHandler { cursorShape: chips.large ? Qt.PointingHandCursor : Qt.ArrowCursor }
            AppTapHandler { onTapped: chips.chosen(chip.modelData.value) }
        }
    }
}
