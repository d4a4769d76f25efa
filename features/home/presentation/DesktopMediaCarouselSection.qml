pragma ComponentBehavior: Bound
import QtQuick
import Zentaphor

// A desktop row: title (and "See All" when an action is given) over a horizontal list with arrow buttons that
// scroll it by 500 pixels. Continue-watching rows hold 360-wide cards that open the source chooser; the others
// 160-wide poster tiles that open the title's page. The row keeps its own position and arrow flags.
Item {
    id: section
    objectName: "_DesktopMediaCarouselSection"

    property string title
    // Rows with an `item` role (a mediaListModel each).
    property KeyedListModel items: null
    property real sideInset: 48
    // Whether the heading has a "See All" button; pressing it sends seeAllPressed().
    property bool hasSeeAll: false
    signal seeAllPressed()
    property bool isContinueWatching: false
    // Room left under the row (the gap to the next one).
    property real bottomSpace: 0

    // Arrow flags: left off and right on until the first scroll.
    property bool showLeftArrow: false
    property bool showRightArrow: true

    readonly property alias list: list
    readonly property real offset: currentOffset(list.contentX)
    readonly property real maxScrollExtent: Math.max(0, list.contentWidth + list.leftMargin + list.rightMargin - list.width)

    implicitHeight: header.height + 12 + list.height + bottomSpace

    // The scroll offset from the list's start (0 with the first item at the side inset).
    function currentOffset(contentX) {
        return contentX - list.originX + list.leftMargin
    }

    function scrollBy(delta) {
        const target = HomeViewRules.scrollTarget(offset, delta, maxScrollExtent)
        scroller.stop()
        scroller.to = target + list.originX - list.leftMargin
        scroller.start()
    }

    Item {
        id: header
        x: section.sideInset
        width: section.width - 2 * section.sideInset
        height: 36

        Text {
            objectName: "sectionTitle"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - (seeAll.visible ? seeAll.width + 16 : 0)
            text: section.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: AppTheme.textPrimary
            font.pixelSize: 22
            font.weight: Font.ExtraBold
        }

        Rectangle {
            id: seeAll
            objectName: "seeAllButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: section.hasSeeAll
            width: seeAllText.implicitWidth + 24
            height: 34
            radius: 17
            color: seeAllArea.containsMouse
                ? Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.12) : "transparent"

            Text {
                id: seeAllText
                anchors.centerIn: parent
                text: "See All"
                textFormat: Text.PlainText
                color: AppTheme.primaryForeground
                font.pixelSize: 14
                font.weight: Font.DemiBold
            }
            MouseArea {
                id: seeAllArea
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: section.seeAllPressed()
            }
        }
    }

    ListView {
        id: list
        objectName: "carouselList"
        anchors.top: header.bottom
        anchors.topMargin: 12
        width: section.width
        height: section.isContinueWatching ? 220 : 340
        orientation: ListView.Horizontal
        spacing: 16
        leftMargin: section.sideInset
        rightMargin: section.sideInset
        boundsBehavior: Flickable.DragAndOvershootBounds
        clip: false
        model: section.items
        cacheBuffer: 400

        onContentXChanged: {
            if (list.width <= 0)
                return
            const flags = HomeViewRules.arrowFlags(section.currentOffset(list.contentX), section.maxScrollExtent)
            section.showLeftArrow = flags.left
            section.showRightArrow = flags.right
        }

        delegate: Item {
            id: cell
            required property mediaListModel item
            required property int index
            width: section.isContinueWatching ? 360 : 160
            height: list.height

            Loader {
                anchors.fill: parent
                source: section.isContinueWatching ? "DesktopContinueWatchingCard.qml" : "DesktopCarouselPosterTile.qml"
                onLoaded: {
                    item.y = 6
                    item.item = Qt.binding(() => cell.item)
                }
            }
        }

        NumberAnimation {
            id: scroller
            target: list
            property: "contentX"
            duration: 400
            easing.type: Easing.InOutCubic
        }
    }

    CarouselArrowButton {
        objectName: "leftArrow"
        icon: "chevron_left"
        x: 12
        y: list.y + (list.height - height) / 2
        visible: section.showLeftArrow
        onActivated: section.scrollBy(-500)
    }

    CarouselArrowButton {
        objectName: "rightArrow"
        icon: "chevron_right"
        x: section.width - width - 12
        y: list.y + (list.height - height) / 2
        visible: section.showRightArrow
        onActivated: section.scrollBy(500)
    }
}
