pragma ComponentBehavior: Bound

import QtQuick
import Zentaphor

// The television home's hero: one full-width page per title (the first five of `items`), page dots, no
// auto-advance. The current page's "Watch Now" takes the first focus.
Item {
    id: slider
    objectName: "_TvHeroSlider"
    // A row model of the home face (the hero titles).
    property KeyedListModel items: null
    // The home face: each page asks it once whether its title is in the watchlist.
    property HomeFace face: null
    readonly property int pageCount: items ? Math.min(5, items.count) : 0
    property alias currentIndex: pages.currentIndex
    signal watchNow(int index)
    signal toggleWatchlist(int index)

    height: visible ? 380 : 0

    ListView {
        id: pages
        anchors.fill: parent
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        highlightMoveDuration: 250
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        model: slider.items
        delegate: TvHeroBackdrop {
            required property int index
            objectName: "hero_" + index
            visible: index < 5
            width: index < 5 ? pages.width : 0
            height: pages.height
            isCurrent: index === pages.currentIndex
            face: slider.face
            mediaId: slider.face ? HomeViewRules.titleId(slider.face.media("hero", index)) : undefined
            onWatchNow: slider.watchNow(index)
            onToggleWatchlist: slider.toggleWatchlist(index)
            // Moving the focus onto another page's cells makes that page current.
            onFocusEntered: pages.currentIndex = index
        }
    }

    Row {
        objectName: "heroDots"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        spacing: 6
        Repeater {
            model: slider.pageCount
            Rectangle {
                required property int index
                width: index === pages.currentIndex ? 24 : 6
                height: 4
                radius: 2
                color: index === pages.currentIndex ? "white" : Qt.rgba(1, 1, 1, 0.3)
            }
        }
    }
}
