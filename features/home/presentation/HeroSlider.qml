pragma ComponentBehavior: Bound
import QtQuick
import Zentaphor

// A full-width page view of hero titles that advances on its own: every `interval` ms, when it has pages and a
// size and its window is seen, it animates to the next page (from the last back to the first) in 600 ms. A swipe sets the page but does
// not restart the timer. `pageDelegate` is bound to the page's `item`, `typeLine` and `heading`, and to `face`
// where the page has one. The page dots are in the layout's metrics.
Item {
    id: slider

    property KeyedListModel model: null
    property Component pageDelegate
    property HomeFace face: null
    required property HomeMetrics metrics
    property int interval: 8000
    property bool autoAdvance: true
    property int currentIndex: 0
    readonly property int count: model ? model.count : 0
    readonly property alias view: pages

    // One tick of the auto-advance.
    function advance() {
        if (pages.width <= 0 || count < 1)
            return
        const next = (currentIndex + 1) % count
        slide.stop()
        slide.to = pageX(next)
        slide.start()
        currentIndex = next
    }

    // Where page `index` starts in the list's content. Resized pages move the list's origin, so positions
    // count from originX, not from 0.
    function pageX(index) {
        return pages.originX + index * pages.width
    }

    // The page under the view's left edge.
    function pageAt(contentX) {
        if (pages.width <= 0)
            return 0
        return Math.max(0, Math.min(count - 1, Math.round((contentX - pages.originX) / pages.width)))
    }

    // After a resize: the current page again, whole, once the pages have their new width (a slide already on
    // its way there goes on).
    function realign() {
        if (pages.width <= 0 || count < 1)
            return
        pages.forceLayout()
        if (slide.running && Math.abs(slide.to - pageX(currentIndex)) < 0.5)
            return
        slide.stop()
        pages.positionViewAtIndex(currentIndex, ListView.Beginning)
    }

    Timer {
        id: ticker
        objectName: "heroTimer"
        interval: slider.interval
        repeat: true
        // Not while the window is minimised or hidden: nothing of it is seen then.
        running: slider.autoAdvance && slider.visible && slider.Window.visibility !== Window.Minimized
                 && slider.Window.visibility !== Window.Hidden
        onTriggered: slider.advance()
    }

    ListView {
        id: pages
        objectName: "heroPages"
        anchors.fill: parent
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        model: slider.model
        cacheBuffer: 0
        delegate: Item {
            id: page
            required property mediaListModel item
            required property string typeLine
            required property string heading
            required property int index
            width: pages.width
            height: pages.height

            Loader {
                anchors.fill: parent
                sourceComponent: slider.pageDelegate
                onLoaded: {
                    item.item = Qt.binding(() => page.item)
                    item.typeLine = Qt.binding(() => page.typeLine)
                    item.heading = Qt.binding(() => page.heading)
                    if ("face" in item)
                        item.face = Qt.binding(() => slider.face)
                }
            }
        }
        onMovementEnded: slider.currentIndex = slider.pageAt(contentX)
        onWidthChanged: realignLater.restart()
        onHeightChanged: realignLater.restart()

        // Once the size has settled.
        Timer {
            id: realignLater
            interval: 0
            onTriggered: slider.realign()
        }

        NumberAnimation {
            id: slide
            target: pages
            property: "contentX"
            duration: 600
            easing.type: Easing.InOutCubic
        }
    }

    HeroDots {
        objectName: "heroDots"
        anchors.right: slider.metrics.dotsRight >= 0 ? parent.right : undefined
        anchors.rightMargin: Math.max(0, slider.metrics.dotsRight)
        anchors.horizontalCenter: slider.metrics.dotsRight < 0 ? parent.horizontalCenter : undefined
        anchors.bottom: parent.bottom
        anchors.bottomMargin: slider.metrics.dotsBottom
        count: slider.count
        currentIndex: slider.currentIndex
        dotWidth: slider.metrics.dotWidth
        currentWidth: slider.metrics.currentDotWidth
        dotHeight: slider.metrics.dotHeight
    }

    onCountChanged: {
        if (currentIndex >= count)
            currentIndex = 0
    }
}
