pragma ComponentBehavior: Bound

import QtQuick
import Zentaphor

// A focusable result of the television search: the poster, the title and a rating line (a person: the
// department). Reads the rows of SearchFace.results.
Item {
    id: tile
    objectName: "_TvSearchPosterTile"
    required property string title
    required property string mediaType
    required property string overview
    required property string posterUrl
    required property string year
    required property string rating
    readonly property bool isPerson: mediaType === "person"
    readonly property bool focused: DpadFocus.focused
    signal activated()

    DpadFocus.focusable: true
    DpadFocus.onSelected: tile.activated()

    Column {
        anchors.fill: parent
        spacing: 8

        Item {
            width: parent.width
            height: width * 3 / 2

            Rectangle {
                anchors.fill: parent
                anchors.margins: -6
                anchors.topMargin: 0
                radius: 14
                color: Qt.rgba(0, 0, 0, 0.5)
                visible: tile.focused
                z: -1
            }
            Rectangle {
                id: frame
                anchors.fill: parent
                radius: 10
                color: AppTheme.surfaceContainer
                clip: true
                NetworkImage {
                    id: picture
                    anchors.fill: parent
                    url: tile.posterUrl
                    decodeWidth: 200
                }
                Rectangle {
                    // The fallback when there is no address or loading fails; nothing while it loads.
                    anchors.fill: parent
                    visible: picture.status === Image.Error
                    color: AppTheme.surfaceContainer
                    Text {
                        anchors.centerIn: parent
                        text: tile.isPerson ? "person" : "movie"
                        font.family: "Material Icons"
                        font.pixelSize: 36
                        color: Qt.rgba(1, 1, 1, 0.3)
                    }
                }
            }
            Rectangle {
                anchors.fill: parent
                radius: 10
                color: "transparent"
                border.width: tile.focused ? 2 : 1
                border.color: tile.focused ? "white" : Qt.rgba(1, 1, 1, 0.08)
            }
        }

        Text {
            width: parent.width
            text: tile.title.length > 0 ? tile.title : "Unknown"
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: "white"
            font.pixelSize: 13
            font.bold: true
        }

        Row {
            visible: !tile.isPerson
            width: parent.width
            spacing: 4
            Text {
                text: "star"
                font.family: "Material Icons"
                font.pixelSize: 13
                color: AppTheme.primary
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                objectName: "ratingLine"
                text: tile.rating + (tile.year.length > 0 ? " • " + tile.year : "")
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.6)
                font.pixelSize: 12
                anchors.verticalCenter: parent.verticalCenter
            }
        }

        Text {
            objectName: "department"
            visible: tile.isPerson && tile.overview.length > 0
            width: parent.width
            text: tile.overview
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: 12
        }
    }
}
