pragma ComponentBehavior: Bound

import QtQuick
import Zentaphor

// A catalogue row of the mobile and television homes (a row of the face's `rows`): its title over a horizontal
// list of poster tiles. A tap opens the title; on a television the tiles take the focus and a select tells
// `tileSelected`. Shown only with titles; `last` leaves out the gap after it.
Column {
    id: section

    required property HomeMetrics metrics
    required property string key
    required property string title
    required property KeyedListModel items
    property bool last: false

    signal tileSelected(int index)

    objectName: metrics.rowPrefix + key
    visible: items !== null && items.count > 0
    spacing: metrics.headingGap
    bottomPadding: last ? 0 : metrics.rowGap

    Text {
        x: section.metrics.sideInset
        width: section.width - 2 * section.metrics.sideInset
        text: section.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: section.metrics.headingColor
        font.pixelSize: section.metrics.headingSize
        font.weight: Font.ExtraBold
    }

    ListView {
        objectName: section.metrics.listName
        width: section.width
        height: 260
        orientation: ListView.Horizontal
        spacing: section.metrics.tileSpacing
        leftMargin: section.metrics.sideInset
        rightMargin: section.metrics.sideInset
        boundsBehavior: section.metrics.rowBounds
        model: section.items
        delegate: section.metrics.television ? focusTile : tile
    }

    Component {
        id: tile
        MediaPosterTile {
            required item
            width: section.metrics.tileWidth
        }
    }

    Component {
        id: focusTile
        MediaPosterTile {
            id: cell
            required property int index
            required item
            objectName: section.key + "_" + index
            width: section.metrics.tileWidth
            television: true
            isFocused: DpadFocus.focused
            DpadFocus.focusable: true
            DpadFocus.onKeySelected: section.tileSelected(cell.index)
        }
    }
}
