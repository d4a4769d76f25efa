import QtQuick
import Zentaphor

// The poster card of every catalogue row and grid: poster, title and rating line. A tap tells `tapped` (the tile's
// onTap) and opens the title's page ("/media/<type>/<id>" with the item as extra) unless `opensTitle` is false, so
// a caller with its own action handles `tapped` instead. A saved title's tile carries a round button in the
// poster's top-right corner (`cornerGlyph`), which tells `cornerTapped` and nothing else.
Item {
    id: tile
    objectName: "mediaPosterTile"

    property mediaListModel item
    property bool isFocused: false
    property color focusColor: "white"
    // Whether a tap opens the title; false when the caller's onTapped does something else.
    property bool opensTitle: true
    property bool hovered: hover.hovered
    // The television look: posters decoded at 200 pixels, a white bold title and a shade under a focused tile.
    property bool television: false
    // The lines of a search result: "Unknown" for a title without one, a person's department in place of the
    // rating line, and no bullet after the rating of a title without a year.
    property bool searchResult: false
    // What a title without a name reads, when not a search result.
    property string untitledText: ""
    // The rating alone, without " • ", for a title without a year.
    property bool bareRatingWithoutYear: false
    // How much the tile grows under the pointer and while focused.
    property real hoverScale: 1.03
    property real focusScale: 1.0
    // The corner button's Material Icons glyph (none when empty) and its colour.
    property string cornerGlyph: ""
    property color cornerGlyphColor: "white"

    readonly property bool highlighted: isFocused || hovered
    readonly property bool isPerson: searchResult && item.mediaType === "person"
    readonly property string titleText: item.title !== "" ? item.title : (searchResult ? "Unknown" : untitledText)
    readonly property string ratingText: (searchResult || bareRatingWithoutYear) && item.year === ""
        ? item.rating : item.rating + " • " + item.year

    implicitWidth: 120
    implicitHeight: posterFrame.height + 8 + titleLabel.implicitHeight + 3 + ratingRow.height

    scale: hovered ? hoverScale : isFocused ? focusScale : 1.0
    Behavior on scale {
        NumberAnimation { duration: 200; easing.type: Easing.OutCubic }
    }

    signal tapped()
    signal cornerTapped()

    // What a tap does: one thing, the caller's action or the title's page.
    function open() {
        tapped()
        if (opensTitle)
            Routes.openTitle(item)
    }

    Item {
        id: posterFrame
        width: tile.width
        height: Math.round(tile.width * 3 / 2)

        // The dark shade under a focused television tile.
        Rectangle {
            objectName: "focusShade"
            anchors.fill: parent
            anchors.margins: -6
            anchors.topMargin: 0
            radius: 20
            color: Qt.rgba(0, 0, 0, 0.5)
            visible: tile.television && tile.isFocused
        }

        RoundedNetworkImage {
            id: poster
            objectName: "posterImage"
            anchors.fill: parent
            anchors.margins: 1
            radius: 15
            url: tile.item.posterUrl
            // Decoded near the size it is shown at (in steps of 100 pixels, so resizing does not decode again at
            // every step), not at the full size of the picture.
            decodeWidth: tile.television
                ? 200 : Math.max(100, Math.ceil(tile.width * Screen.devicePixelRatio / 100) * 100)
            fallbackIcon: tile.isPerson ? "person" : "movie_filter"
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

        LibraryIconButton {
            objectName: "cornerButton"
            visible: tile.cornerGlyph !== ""
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 6
            width: 30
            height: 30
            glyph: tile.cornerGlyph
            glyphSize: 17
            glyphColor: tile.cornerGlyphColor
            fill: Qt.rgba(0, 0, 0, 0.6)
            onClicked: tile.cornerTapped()
        }
    }

    Text {
        id: titleLabel
        objectName: "tileTitle"
        anchors.top: posterFrame.bottom
        anchors.topMargin: 8
        width: tile.width
        text: tile.titleText
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        color: tile.television ? "white" : AppTheme.textPrimary
        font.pixelSize: 13
        font.weight: tile.television ? Font.Bold : Font.DemiBold
    }

    Row {
        id: ratingRow
        objectName: "ratingRow"
        anchors.top: titleLabel.bottom
        anchors.topMargin: 3
        width: tile.width
        height: ratingLabel.implicitHeight
        spacing: 3
        visible: !tile.isPerson

        Text {
            anchors.verticalCenter: parent.verticalCenter
            font.family: "Material Icons"
            font.pixelSize: 13
            color: AppTheme.primary
            text: "star"
        }
        Text {
            id: ratingLabel
            objectName: "tileRating"
            width: ratingRow.width - 16
            text: tile.ratingText
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: AppTheme.textSecondary
            font.pixelSize: 12
        }
    }

    Text {
        objectName: "tileDepartment"
        anchors.top: titleLabel.bottom
        anchors.topMargin: 3
        width: tile.width
        visible: tile.isPerson && text !== ""
        text: tile.isPerson ? tile.item.overview : ""
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        color: AppTheme.textSecondary
        font.pixelSize: 12
    }

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }

    AppTapHandler {
        onTapped: tile.open()
    }
}
