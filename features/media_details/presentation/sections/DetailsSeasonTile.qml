import QtQuick
import Zentaphor

// A season of the seasons row: its poster, its name and (where the layout shows it) its number of episodes,
// under the poster or over its foot. A tap, or a select on a television, tells `activated`.
Item {
    id: tile
    objectName: "seasonTile"

    required property int seasonNumber
    required property string name
    required property string posterUrl
    required property var episodeCount
    required property DetailsMetrics metrics
    required property DetailsRowMetrics spec

    signal activated()
    signal cellFocused()

    readonly property real captionX: spec.overlay ? 8 : 0

    width: spec.tileWidth
    height: spec.tileHeight
    DpadFocus.focusable: metrics.television
    DpadFocus.onSelected: tile.activated()
    DpadFocus.onFocusedChanged: if (DpadFocus.focused) tile.cellFocused()

    RoundedNetworkImage {
        width: tile.width
        height: tile.spec.pictureHeight
        radius: tile.spec.radius
        url: tile.posterUrl
        fallbackIcon: "movie"
    }
    Rectangle {
        anchors.fill: parent
        visible: tile.spec.overlay
        radius: tile.spec.radius
        gradient: Gradient {
            GradientStop { position: 0.45; color: "transparent" }
            GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, 0.85) }
        }
    }
    // Over the foot: the two lines 2 apart, 8 above the tile's bottom.
    Text {
        objectName: "seasonName"
        x: tile.captionX
        y: tile.spec.overlay ? tile.height - 8 - episodes.height - 2 - height : tile.spec.nameY
        width: tile.width - 2 * tile.captionX
        text: tile.name
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        color: tile.metrics.tileTextColor
        font.pixelSize: tile.spec.nameSize
        font.weight: tile.spec.nameWeight
    }
    Text {
        id: episodes
        objectName: "episodeCount"
        visible: tile.spec.countSuffix !== ""
        x: tile.captionX
        y: tile.spec.overlay ? tile.height - 8 - height : tile.spec.secondY
        text: tile.episodeCount + tile.spec.countSuffix
        textFormat: Text.PlainText
        color: tile.spec.secondColor
        font.pixelSize: tile.spec.secondSize
    }
    Rectangle {
        anchors.fill: parent
        visible: tile.DpadFocus.focused
        radius: tile.spec.radius
        color: "transparent"
        border.width: 2.5
        border.color: "white"
    }
    DetailsTileTap {
        anchors.fill: parent
        metrics: tile.metrics
        onTapped: tile.activated()
    }
}
