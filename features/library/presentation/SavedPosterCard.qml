import QtQuick
import Zentaphor

// A saved title as a poster card: the poster at 2:3 with a corner button, the title and a line with a star,
// the rating (always shown) and the year. `hoverable` is the desktop form (accent border, grows on hover).
// `row` holds title, posterUrl, rating and year.
Item {
    id: card
    property var row: ({})
    property bool hoverable: false
    // "bookmark" (watchlist) or "close" (folder); empty for none.
    property string cornerGlyph: "bookmark"
    property real hoverScale: 1.03
    property bool focusedLook: false
    // A title without a name reads "Untitled", or stays empty (television).
    property bool namesUntitled: true
    readonly property bool hovered: hover.hovered
    signal opened()
    signal removed()

    scale: (hoverable && hovered) || focusedLook ? hoverScale : 1
    Behavior on scale { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
    z: hovered ? 1 : 0

    HoverHandler {
        id: hover
        enabled: card.hoverable
        cursorShape: Qt.PointingHandCursor
    }
    AppTapHandler { onTapped: card.opened() }

    Rectangle {
        id: frame
        width: parent.width
        height: width * 1.5
        radius: 12
        color: AppTheme.surfaceElevated
        clip: true
        LibraryPicture {
            objectName: "posterPicture"
            anchors.fill: parent
            anchors.margins: 1
            url: (card.row || {}).posterUrl || ""
            decodeWidth: 300
        }
        Rectangle {
            anchors.fill: parent
            color: "transparent"
            radius: 12
            border.width: (card.hoverable && card.hovered) || card.focusedLook ? 2 : 1
            border.color: card.focusedLook ? "white"
                        : card.hoverable && card.hovered ? AppTheme.primary
                        : Qt.rgba(AppTheme.outline.r, AppTheme.outline.g, AppTheme.outline.b, 0.4)
        }
        LibraryIconButton {
            objectName: "posterRemove"
            visible: card.cornerGlyph !== ""
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 6
            width: 30
            height: 30
            glyph: card.cornerGlyph
            glyphSize: 17
            glyphColor: card.cornerGlyph === "bookmark" ? AppTheme.primary : "white"
            fill: Qt.rgba(0, 0, 0, 0.6)
            onClicked: card.removed()
        }
    }
    Text {
        objectName: "posterTitle"
        anchors.top: frame.bottom
        anchors.topMargin: 8
        width: parent.width
        elide: Text.ElideRight
        textFormat: Text.PlainText
        color: AppTheme.textPrimary
        font.pixelSize: 14
        font.weight: Font.DemiBold
        text: card.namesUntitled ? LibraryLabels.titleOrUntitled((card.row || {}).title || "") : (card.row || {}).title || ""
    }
    Row {
        anchors.top: frame.bottom
        anchors.topMargin: 30
        spacing: 4
        Text {
            font.family: "Material Icons"
            font.pixelSize: 13
            color: AppTheme.primary
            text: "star"
        }
        Text {
            objectName: "posterRating"
            textFormat: Text.PlainText
            color: AppTheme.textSecondary
            font.pixelSize: 12
            text: LibraryLabels.ratingAndYear((card.row || {}).rating || "0.0", (card.row || {}).year || "")
        }
    }
}
