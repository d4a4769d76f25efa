import QtQuick
import Zentaphor

// A full-width page view of hero titles that advances on its own: every `interval` ms, when it has pages and a
// size, it animates to the next page (from the last back to the first) in 600 ms. A swipe sets the page but does
// not restart the timer. `pageDelegate` is bound to the page's `item`.
Item {
    id: slider

    property var model
    property Component pageDelegate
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
        slide.to = next * pages.width
        slide.start()
        currentIndex = next
    }

    Timer {
        id: ticker
        objectName: "heroTimer"
        interval: slider.interval
        repeat: true
        running: slider.autoAdvance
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
            required property var item
            required property int index
            width: pages.width
            height: pages.height

            Loader {
                anchors.fill: parent
                sourceComponent: slider.pageDelegate
                onLoaded: item.item = Qt.binding(() => page.item)
            }
        }
        onMovementEnded: {
            if (width > 0)
                slider.currentIndex = Math.max(0, Math.min(slider.count - 1, Math.round(contentX / width)))
        }
        onWidthChanged: positionViewAtIndex(slider.currentIndex, ListView.Beginning)

        NumberAnimation {
            id: slide
            target: pages
            property: "contentX"
            duration: 600
            easing.type: Easing.InOutCubic
        }
    }

    onCountChanged: {
        if (currentIndex >= count)
            currentIndex = 0
    }
}
