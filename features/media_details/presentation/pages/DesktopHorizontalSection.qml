import QtQuick
import Zentaphor

// A desktop row of the title page: heading, then a horizontal list with arrow buttons that scroll it by 500.
// Before the first scroll the left arrow is hidden and the right one shown, also when the row fits. The list makes
// its tiles only once `reached` (the page sets it when the row comes into the view); until then the row keeps its
// height, so the page scrolls to it as before.
Item {
    id: section
    objectName: "DesktopHorizontalSection"

    property string title
    property var model
    property real rowHeight: 250
    // From the row's top to the arrow buttons.
    property real arrowTop: 85
    property Component delegate
    property real itemWidth: 135
    property MediaDetailsActions pageActions: null
    property bool reached: true

    property bool showLeftArrow: false
    property bool showRightArrow: true

    readonly property alias list: list
    readonly property real offset: list.contentX - list.originX
    readonly property real maxScrollExtent: Math.max(0, list.contentWidth - list.width)

    implicitHeight: heading.height + 16 + list.height + 40

    function scrollBy(delta) {
        scroller.stop()
        scroller.to = HomeViewRules.scrollTarget(offset, delta, maxScrollExtent) + list.originX
        scroller.start()
    }

    Text {
        id: heading
        objectName: "sectionHeading"
        width: section.width
        text: section.title
        textFormat: Text.PlainText
        color: AppTheme.textPrimary
        font.pixelSize: 22
        font.weight: Font.ExtraBold
    }

    DetailsRowList {
        id: list
        objectName: "sectionList"
        y: heading.height + 16
        width: section.width
        height: section.rowHeight
        orientation: ListView.Horizontal
        spacing: 16
        clip: false
        boundsBehavior: Flickable.DragAndOvershootBounds
        model: section.reached ? section.model : null
        delegate: section.delegate
        pageActions: section.pageActions
        cacheBuffer: 0

        onContentXChanged: {
            if (list.width <= 0)
                return
            const flags = HomeViewRules.arrowFlags(section.offset, section.maxScrollExtent)
            section.showLeftArrow = flags.left
            section.showRightArrow = flags.right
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
        y: list.y + section.arrowTop
        visible: section.showLeftArrow
        onActivated: section.scrollBy(-500)
    }

    CarouselArrowButton {
        objectName: "rightArrow"
        icon: "chevron_right"
        x: section.width - width - 12
        y: list.y + section.arrowTop
        visible: section.showRightArrow
        onActivated: section.scrollBy(500)
    }
}
