import QtQuick
import Zentaphor

// A result of the desktop grid: the poster in a rounded frame (highlighted while hovered), the title, and the
// rating with the year. A click runs `clicked`, which opens the result.
Item {
    id: tile
    objectName: "searchPosterTile"

    property string title
    property string posterUrl
    property string rating
    property string year
    property color focusColor: AppTheme.primary
    signal clicked()

    readonly property bool hovered: hover.hovered

    scale: hovered ? 1.03 : 1.0
    Behavior on scale { NumberAnimation { duration: 200 } }

    Rectangle {
        id: frame
        width: parent.width
        height: Math.max(0, parent.height - caption.height - 8)
        radius: 16
        color: "transparent"
        border.width: tile.hovered ? 2 : 1
        border.color: tile.hovered ? tile.focusColor
                                   : Qt.rgba(AppTheme.outline.r, AppTheme.outline.g, AppTheme.outline.b, 0.5)
        Behavior on border.width { NumberAnimation { duration: 200 } }

        Item {
            anchors.fill: parent
            anchors.margins: 1
            clip: true
            NetworkImage {
                objectName: "picture"
                anchors.fill: parent
                url: tile.posterUrl
                errorView: Component {
                    Rectangle {
                        radius: 15
                        color: AppTheme.surfaceElevated
                        Text {
                            anchors.centerIn: parent
                            font.family: "Material Icons"
                            font.pixelSize: 34
                            color: AppTheme.textSecondary
                            text: "movie_filter"
                        }
                    }
                }
            }
        }
    }

    Column {
        id: caption
        anchors.top: frame.bottom
        anchors.topMargin: 8
        width: parent.width
        spacing: 3
        Text {
            objectName: "posterTitle"
            width: parent.width
            font.pixelSize: 14
            font.weight: Font.DemiBold
            color: AppTheme.textPrimary
            elide: Text.ElideRight
            maximumLineCount: 1
            textFormat: Text.PlainText
            text: tile.title
        }
        Row {
            spacing: 4
            Text {
                anchors.verticalCenter: parent.verticalCenter
                font.family: "Material Icons"
                font.pixelSize: 13
                color: AppTheme.primary
                text: "star"
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                font.pixelSize: 12
                color: AppTheme.textSecondary
                textFormat: Text.PlainText
                text: tile.rating + " • " + tile.year
            }
        }
    }

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        onTapped: tile.clicked()
    }
}
