import QtQuick
import Zentaphor

// The poster card of every catalogue row and grid: poster, title and rating line. A tap opens the title's page
// ("/media/<type>/<id>" with the item as extra) unless `tapAction` (the tile's onTap) is given, which then runs instead.
Item {
    id: tile
    objectName: "mediaPosterTile"

    // A mediaListModel value (or an object with the same properties).
    property var item
    property bool isFocused: false
    property color focusColor: "white"
    property var tapAction: null
    property bool hovered: hover.hovered
    // Decode posters at 200 pixels on a television.
    property bool television: false

    readonly property bool highlighted: isFocused || hovered
    readonly property string location: item ? Routes.locationOf(item) : ""

    implicitWidth: 120
    implicitHeight: posterFrame.height + 8 + titleText.implicitHeight + 3 + ratingRow.height

    scale: hovered ? 1.03 : 1.0
    Behavior on scale {
        NumberAnimation { duration: 200; easing.type: Easing.OutCubic }
    }

    function open() {
        if (!item)
            return
        if (typeof tapAction === "function")
            tapAction()
        else
            Routes.openTitle(item)
    }

    Item {
        id: posterFrame
        width: tile.width
        height: Math.round(tile.width * 3 / 2)

        RoundedNetworkImage {
            id: poster
            objectName: "posterImage"
            anchors.fill: parent
            anchors.margins: 1
            radius: 15
            url: tile.item ? tile.item.posterUrl : ""
            decodeWidth: tile.television ? 200 : 0
            fallbackIcon: "movie_filter"
        }

        Rectangle {
            objectName: "posterBorder"
            anchors.fill: parent
            radius: 16
            color: "transparent"
            border.width: tile.highlighted ? 2 : 1
            border.color: tile.highlighted
                ? tile.focusColor
                : Qt.rgba(AppTheme.outline.r, AppTheme.outline.g, AppTheme.outline.b, 0.5)
            Behavior on border.color {
                ColorAnimation { duration: 200 }
            }
        }
    }

    Text {
        id: titleText
        objectName: "tileTitle"
        anchors.top: posterFrame.bottom
        anchors.topMargin: 8
        width: tile.width
        text: tile.item && tile.item.title ? tile.item.title : ""
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        color: AppTheme.textPrimary
        font.pixelSize: 13
        font.weight: Font.DemiBold
    }

    Row {
        id: ratingRow
        anchors.top: titleText.bottom
        anchors.topMargin: 3
        width: tile.width
        height: ratingText.implicitHeight
        spacing: 3

        Text {
            anchors.verticalCenter: parent.verticalCenter
            font.family: "Material Icons"
            font.pixelSize: 13
            color: AppTheme.primary
            text: "star"
        }
        Text {
            id: ratingText
            objectName: "tileRating"
            width: ratingRow.width - 16
            text: tile.item ? tile.item.rating + " • " + tile.item.year : ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: AppTheme.textSecondary
            font.pixelSize: 12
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
