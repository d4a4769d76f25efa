pragma ComponentBehavior: Bound

import QtQuick
import Zentaphor

// The mobile continue-watching row: header with "See All" (the history) over the first five cards, 165 high.
Column {
    id: section
    objectName: "_ContinueWatchingSection"

    property KeyedListModel items: null
    property real sideInset: 18
    readonly property int shown: items ? Math.min(5, items.count) : 0

    spacing: 8

    Item {
        x: section.sideInset
        width: section.width - 2 * section.sideInset
        height: 26

        Text {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            text: "Continue Watching"
            textFormat: Text.PlainText
            color: AppTheme.textPrimary
            font.pixelSize: 18
            font.weight: Font.ExtraBold
        }
        Text {
            objectName: "mobileSeeAll"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: "See All"
            textFormat: Text.PlainText
            color: AppTheme.primaryForeground
            font.pixelSize: 13
            font.weight: Font.DemiBold
            MouseArea {
                anchors.fill: parent
                anchors.margins: -8
                onClicked: Routes.openHistory()
            }
        }
    }

    ListView {
        objectName: "continueWatchingList"
        width: section.width
        height: 165
        orientation: ListView.Horizontal
        leftMargin: section.sideInset
        rightMargin: section.sideInset
        boundsBehavior: Flickable.DragAndOvershootBounds
        model: section.items
        // The row shows the first five; later rows take no room.
        delegate: Item {
            id: cell
            required property mediaListModel item
            required property int index
            width: index < section.shown ? 230 + (index < section.shown - 1 ? 14 : 0) : 0
            height: 165
            visible: index < section.shown

            ContinueWatchingCard {
                width: 230
                height: 165
                item: cell.item
            }
        }
    }
}
