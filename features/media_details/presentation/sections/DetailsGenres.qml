pragma ComponentBehavior: Bound

import QtQuick
import Zentaphor

// The genre chips (none shown without genres); their placeholder while the title is unknown.
DetailsHeadSection {
    id: section

    Flow {
        objectName: "genres"
        visible: !section.face.headPlaceholders && section.face.genreNames.length > 0
        width: section.width
        spacing: 8
        Repeater {
            model: section.face.genreNames
            delegate: Rectangle {
                id: chip
                required property string modelData
                width: label.implicitWidth + section.metrics.genrePadding
                height: section.metrics.genreHeight
                radius: section.metrics.genreRadius
                color: section.metrics.genreColor
                border.width: 1
                border.color: section.metrics.genreBorder
                Text {
                    id: label
                    anchors.centerIn: parent
                    text: chip.modelData
                    textFormat: Text.PlainText
                    color: section.metrics.genreTextColor
                    font.pixelSize: section.metrics.genreTextSize
                }
            }
        }
    }
    DetailsBars {
        visible: section.face.headPlaceholders
        shapes: section.metrics.genreBars
        spacing: 8
        animation: section.animation
    }
}
