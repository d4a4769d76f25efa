pragma ComponentBehavior: Bound

import QtQuick
import Zentaphor

// The Known For row: its heading over a horizontal list of posters.
Column {
    id: section

    required property PersonDetailsFace face
    required property PersonMetrics metrics

    objectName: "knownForSection"
    spacing: metrics.knownForSpacing
    visible: face !== null && face.knownFor.count > 0

    Text {
        textFormat: Text.PlainText
        color: section.metrics.textColor
        font.pixelSize: section.metrics.knownForTitleSize
        font.weight: section.metrics.knownForTitleWeight
        text: "Known For"
    }
    ListView {
        objectName: "knownForRow"
        width: parent.width
        height: section.metrics.knownForHeight
        orientation: ListView.Horizontal
        spacing: section.metrics.knownForTileSpacing
        clip: section.metrics.knownForClip
        boundsBehavior: section.metrics.knownForBounds
        model: section.face ? section.face.knownFor : null
        delegate: PersonPosterTile {
            required property var model
            tileName: "knownForTile"
            television: section.metrics.television
            focusColor: section.metrics.focusColor
            width: section.metrics.knownForTileWidth
            item: section.face.media(model.key)
        }
    }
}
