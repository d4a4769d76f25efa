pragma ComponentBehavior: Bound

import QtQuick
import Zentaphor

// The fact line: the rating with its star (hidden when there is none), then the facts the face lists (type, year,
// length) with bullets between them; its placeholder while the title is unknown.
DetailsHeadSection {
    id: section

    Row {
        id: line
        objectName: "factLine"
        visible: !section.face.headPlaceholders
        spacing: section.metrics.factSpacing
        height: section.metrics.factLineHeight > 0 ? section.metrics.factLineHeight : implicitHeight

        readonly property bool centred: section.metrics.factItemsCentred

        Rectangle {
            objectName: "ratingChip"
            visible: section.face.showRating
            anchors.verticalCenter: line.centred ? parent.verticalCenter : undefined
            width: rating.implicitWidth + section.metrics.chipPadding
            height: section.metrics.chipHeight > 0 ? section.metrics.chipHeight : rating.implicitHeight
            radius: section.metrics.chipRadius
            color: section.metrics.chipColor
            Row {
                id: rating
                anchors.centerIn: parent
                spacing: section.metrics.ratingSpacing
                Text {
                    anchors.verticalCenter: line.centred ? parent.verticalCenter : undefined
                    font.family: "Material Icons"
                    font.pixelSize: section.metrics.starSize
                    color: "#FFC107"
                    text: "star"
                }
                Text {
                    objectName: "ratingText"
                    anchors.verticalCenter: line.centred ? parent.verticalCenter : undefined
                    text: section.face.rating
                    textFormat: Text.PlainText
                    color: section.metrics.ratingColor
                    font.pixelSize: section.metrics.ratingSize
                    font.bold: true
                }
            }
        }
        Repeater {
            model: section.face.facts
            delegate: Row {
                id: fact
                required property string modelData
                required property int index
                spacing: section.metrics.factSpacing
                anchors.verticalCenter: line.centred && parent ? parent.verticalCenter : undefined
                Text {
                    visible: section.metrics.bulletApart && fact.index > 0
                    text: "•"
                    color: section.metrics.factColor
                    font.pixelSize: section.metrics.factSize
                }
                Text {
                    objectName: "fact"
                    text: (!section.metrics.bulletApart && fact.index > 0 ? "•  " : "") + fact.modelData
                    textFormat: Text.PlainText
                    color: section.metrics.factColor
                    font.pixelSize: section.metrics.factSize
                    font.weight: section.metrics.factWeight
                }
            }
        }
    }
    DetailsBars {
        visible: section.face.headPlaceholders
        shapes: section.metrics.factBars
        spacing: section.metrics.factSpacing
        centred: true
        animation: section.animation
    }
}
