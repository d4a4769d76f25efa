pragma ComponentBehavior: Bound

import QtQuick
import Zentaphor

// The home tab on a television: hero pages, genre chips, the continue-watching row and the catalogue rows, all
// reached with the D-pad, under the television header. Each state kind has its own region, so a new state of
// the same kind updates the page in place.
Rectangle {
    id: page
    objectName: "TvHomeScreen"
    required property HomeFace face
    readonly property int status: face ? face.status : LoadStatus.Initial
    readonly property HomeMetrics metrics: TvHomeMetrics {}

    // Opening a continue-watching card: the page that shows this layout hands it to the source chooser.
    signal continueWatchingSelected(var item)
    // The hero's watchlist cell: the page sends the toggle to the watchlist holder.
    signal watchlistToggled(var item)

    color: AppTheme.background

    function openDetails(row, index) {
        const item = page.face.media(row, index)
        if (item === undefined)
            return
        Routes.openTitle(item)
    }

    // One view per state kind; each keeps its identity (and its region's memory) across states of its kind.
    Item {
        id: stateViews
        anchors.fill: parent
    }

    TvHeaderWidget {
        width: parent.width
        selectedIndex: 0
    }

    Item {
        parent: stateViews
        anchors.fill: parent
        visible: page.status !== LoadStatus.Loaded && page.status !== LoadStatus.Error
        objectName: "tv_home_loading"
        DpadFocus.region: "tv_home_loading"
        CircularIndicatorLoading { anchors.fill: parent }
    }

    Item {
        parent: stateViews
        anchors.fill: parent
        visible: page.status === LoadStatus.Error
        objectName: "tv_home_error"
        DpadFocus.region: "tv_home_error"
        Item {
            id: errorTarget
            objectName: "homeErrorTarget"
            anchors.fill: parent
            // Somewhere for the D-pad to be: it takes the focus at once, wherever the focus was.
            DpadFocus.focusable: true
            DpadFocus.autoFocus: true
            onVisibleChanged: if (visible) takeFocus.restart()
            Timer {
                id: takeFocus
                interval: 0
                onTriggered: errorTarget.DpadFocus.requestFocus()
            }
            Text {
                anchors.centerIn: parent
                text: "Error loading home content"
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 16
            }
        }
    }

    component SectionTitle: Text {
        x: 36
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: 20
        font.weight: Font.ExtraBold
    }

    Flickable {
        parent: stateViews
        anchors.fill: parent
        visible: page.status === LoadStatus.Loaded
        id: list
        objectName: "tv_home_content"
        contentWidth: width
        contentHeight: column.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        DpadFocus.region: "tv_home_content"

        Column {
            id: column
            width: list.width

            TvHeroSlider {
                width: parent.width
                visible: page.face.hero.count > 0
                items: page.face.hero
                face: page.face
                onWatchNow: (index) => page.openDetails("hero", index)
                onToggleWatchlist: (index) => page.watchlistToggled(page.face.media("hero", index))
            }

            Item { width: 1; height: 24 }

            ListView {
                id: chips
                objectName: "tv_genre_filters"
                width: parent.width
                height: 36
                orientation: ListView.Horizontal
                spacing: 12
                leftMargin: 36
                rightMargin: 36
                boundsBehavior: Flickable.StopAtBounds
                model: page.face.genres
                DpadFocus.region: "tv_genre_filters"
                delegate: Rectangle {
                    id: chip
                    required property var genreId
                    required property string name
                    required property bool selected
                    readonly property bool focused: DpadFocus.focused
                    objectName: "chip_" + name
                    width: chipLabel.implicitWidth + 36
                    height: 36
                    radius: 20
                    color: focused ? "white" : selected ? Qt.rgba(1, 1, 1, 0.24) : "transparent"
                    border.width: focused || selected ? 1.5 : 0
                    border.color: focused ? "white" : Qt.rgba(1, 1, 1, 0.3)
                    DpadFocus.focusable: true
                    DpadFocus.onSelected: page.face.selectGenre(chip.genreId)
                    Text {
                        id: chipLabel
                        anchors.centerIn: parent
                        text: chip.name
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        font.weight: chip.focused || chip.selected ? Font.Bold : Font.Medium
                        color: chip.focused ? "black" : chip.selected ? "white" : Qt.rgba(1, 1, 1, 0.6)
                    }
                }
            }

            Item { width: 1; height: 24 }

            Column {
                objectName: "continueWatching"
                visible: page.face.continueWatching.count > 0
                width: parent.width
                spacing: 10
                Item {
                    width: parent.width
                    height: 36
                    SectionTitle {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Continue Watching"
                    }
                    Rectangle {
                        id: seeAll
                        objectName: "seeAll"
                        anchors.right: parent.right
                        anchors.rightMargin: 36
                        anchors.verticalCenter: parent.verticalCenter
                        width: seeAllText.implicitWidth + 24
                        height: 32
                        radius: 8
                        color: DpadFocus.focused ? Qt.rgba(1, 1, 1, 0.24) : "transparent"
                        DpadFocus.focusable: true
                        DpadFocus.onSelected: Routes.openHistory()
                        Text {
                            id: seeAllText
                            anchors.centerIn: parent
                            text: "See All"
                            textFormat: Text.PlainText
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                            color: seeAll.DpadFocus.focused ? "white" : Qt.rgba(1, 1, 1, 0.6)
                        }
                    }
                }
                ListView {
                    width: parent.width
                    height: 165
                    orientation: ListView.Horizontal
                    spacing: 16
                    leftMargin: 36
                    rightMargin: 36
                    boundsBehavior: Flickable.StopAtBounds
                    model: page.face.continueWatching
                    delegate: TvContinueWatchingCard {
                        required property int index
                        objectName: "continueWatching_" + index
                        // The row shows the first five.
                        visible: index < 5
                        width: index < 5 ? 240 : 0
                        onActivated: page.continueWatchingSelected(page.face.media("continueWatching", index))
                    }
                }
                Item { width: 1; height: 18 }
            }

            HomeRows {
                width: parent.width
                spacing: 28
                face: page.face
                metrics: page.metrics
                onTileSelected: (row, index) => page.openDetails(row, index)
            }

            Item { width: 1; height: 120 }
        }
    }
}
