import QtQuick
import Zentaphor

// A mobile catalogue row: the title over a 260-high row of 120-wide poster tiles.
Column {
    id: section
    objectName: "_MediaCarouselSection"

    property string title
    property KeyedListModel items: null
    property real sideInset: 18

    spacing: 8

    Text {
        x: section.sideInset
        width: section.width - 2 * section.sideInset
        text: section.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: AppTheme.textPrimary
        font.pixelSize: 18
        font.weight: Font.ExtraBold
    }

    ListView {
        objectName: "mobileRowList"
        width: section.width
        height: 260
        orientation: ListView.Horizontal
        spacing: 14
        leftMargin: section.sideInset
        rightMargin: section.sideInset
        boundsBehavior: Flickable.DragAndOvershootBounds
        model: section.items
        delegate: MediaPosterTile {
            required item
            width: 120
            isFocused: false
            focusColor: "white"
        }
    }
}
