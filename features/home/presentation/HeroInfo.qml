import QtQuick
import Zentaphor

// The texts of a hero page in the sizes of its layout: the rating pill beside the type line, the title and, where
// the layout shows it, two lines of overview. What the page puts inside comes after them: its buttons.
Column {
    id: info

    required property HomeMetrics metrics
    property string rating
    property string typeLine
    property string heading
    property string overview

    Row {
        spacing: info.metrics.factsSpacing
        Rectangle {
            width: ratingRow.implicitWidth + info.metrics.pillPadding
            height: info.metrics.pillHeight
            radius: info.metrics.pillRadius
            color: Qt.rgba(0, 0, 0, info.metrics.pillOpacity)
            border.width: info.metrics.pillBorder ? 1 : 0
            border.color: Qt.rgba(1, 0.76, 0.03, 0.45)
            Row {
                id: ratingRow
                anchors.centerIn: parent
                spacing: info.metrics.pillSpacing
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    font.family: "Material Icons"
                    font.pixelSize: info.metrics.starSize
                    color: "#FFC107"
                    text: "star"
                }
                Text {
                    objectName: "heroRating"
                    anchors.verticalCenter: parent.verticalCenter
                    text: info.rating
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: info.metrics.ratingSize
                    font.weight: Font.Bold
                }
            }
        }
        Text {
            objectName: "heroTypeLine"
            anchors.verticalCenter: parent.verticalCenter
            text: info.typeLine
            textFormat: Text.PlainText
            color: info.metrics.typeLineColor
            font.pixelSize: info.metrics.typeLineSize
            font.weight: info.metrics.typeLineWeight
        }
    }

    Item { width: 1; height: info.metrics.factsGap }

    Text {
        objectName: "heroTitle"
        width: info.width
        text: info.heading
        textFormat: Text.PlainText
        wrapMode: info.metrics.titleLines > 1 ? Text.WordWrap : Text.NoWrap
        maximumLineCount: info.metrics.titleLines
        elide: Text.ElideRight
        color: info.metrics.titleColor
        font.pixelSize: info.metrics.titleSize
        font.weight: info.metrics.titleWeight
        lineHeight: info.metrics.titleLineHeight
    }

    Item { width: 1; height: info.metrics.overviewGap; visible: info.metrics.heroOverview }

    Text {
        objectName: "heroOverview"
        visible: info.metrics.heroOverview
        width: Math.min(info.width, 720)
        text: info.overview
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        elide: Text.ElideRight
        color: AppTheme.textSecondary
        font.pixelSize: 15
        lineHeight: 1.4
    }

    Item { width: 1; height: info.metrics.actionsGap }
}
