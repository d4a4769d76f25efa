import QtQuick
import Zentaphor

// A listing's poster card: the poster (2:3, corners 16) over the title and "★ rating • year". Hovering
// highlights and scales it; a tap opens the title page with the item as the route's extra.
Item {
    id: tile

    // The row's MediaListModel (undefined until the listing has it).
    property var item
    property string title
    property string posterUrl
    property string rating
    property string year
    property color focusColor: "white"
    property bool isFocused: false
    readonly property bool highlighted: isFocused || hover.hovered

    signal opened()

    function open() {
        if (!tile.item)
            return
        AppRouter.push("/media/" + tile.item.mediaType + "/" + tile.item.id, tile.item)
        tile.opened()
    }

    scale: hover.hovered ? 1.03 : 1
    Behavior on scale { NumberAnimation { duration: 200 } }

    Rectangle {
        id: frame
        width: parent.width
        height: Math.max(0, parent.height - caption.height - 8)
        radius: 16
        color: "transparent"
        border.width: tile.highlighted ? 2 : 1
        border.color: tile.highlighted ? tile.focusColor : Qt.alpha(AppTheme.outline, 0.5)
        Behavior on border.width { NumberAnimation { duration: 200 } }

        Rectangle {
            id: clip
            anchors.fill: parent
            anchors.margins: 1
            radius: 15
            clip: true
            color: "transparent"

            NetworkImage {
                objectName: "picture"
                anchors.fill: parent
                url: tile.posterUrl
                errorView: Component {
                    Rectangle {
                        color: AppTheme.surfaceElevated
                        Text {
                            anchors.centerIn: parent
                            font.family: "Material Icons"
                            font.pixelSize: 32
                            color: AppTheme.textSecondary
                            text: "movie"
                        }
                    }
                }
            }
        }
        z: 1
    }

    Column {
        id: caption
        anchors.top: frame.bottom
        anchors.topMargin: 8
        width: parent.width
        spacing: 3

        Text {
            objectName: "tileTitle"
            width: parent.width
            color: AppTheme.textPrimary
            font.pixelSize: 13
            font.weight: Font.DemiBold
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            text: tile.title
        }
        Row {
            spacing: 3
            Text {
                font.family: "Material Icons"
                font.pixelSize: 12
                color: AppTheme.primary
                text: "star"
            }
            Text {
                color: AppTheme.textSecondary
                font.pixelSize: 11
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
        onTapped: tile.open()
    }
}
