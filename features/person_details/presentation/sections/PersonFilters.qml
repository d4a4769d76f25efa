pragma ComponentBehavior: Bound

import QtQuick
import Zentaphor

// The filmography's filter chips, after the "Filmography" heading at the row's far end where the layout has
// one; on a television, focusable chips in their own D-pad region.
Item {
    id: filters

    required property PersonDetailsFace face
    required property PersonMetrics metrics
    // "all", "movies" or "tv".
    property string filter: "all"

    signal filterChosen(string filter)

    height: Math.max(metrics.filtersHeight, chips.height)

    Text {
        visible: filters.metrics.filmographyHeading
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.PlainText
        color: AppTheme.textPrimary
        font.pixelSize: 24
        font.weight: Font.Bold
        text: "Filmography"
    }
    Row {
        id: chips
        objectName: filters.metrics.television ? "tv_person_filters" : "filterChips"
        anchors.right: filters.metrics.filmographyHeading ? parent.right : undefined
        anchors.verticalCenter: parent.verticalCenter
        spacing: filters.metrics.chipSpacing
        DpadFocus.region: filters.metrics.television ? "tv_person_filters" : ""
        Repeater {
            model: filters.face && !filters.metrics.television ? filters.face.filters : []
            delegate: PersonFilterChip {
                required property var modelData
                objectName: "chip_" + modelData.filter
                desktop: filters.metrics.hoverable
                label: filters.metrics.wideLabels ? modelData.wideLabel : modelData.label
                selected: filters.filter === modelData.filter
                onClicked: filters.filterChosen(modelData.filter)
            }
        }
        Repeater {
            model: filters.face && filters.metrics.television ? filters.face.filters : []
            delegate: TvPersonFilterChip {
                required property var modelData
                objectName: "chip_" + modelData.filter
                label: modelData.label
                selected: filters.filter === modelData.filter
                onChosen: filters.filterChosen(modelData.filter)
            }
        }
    }
}
