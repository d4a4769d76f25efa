pragma ComponentBehavior: Bound

import QtQuick
import Zentaphor

// The title page on a television, under the television header: backdrop and shades, the head row, the two
// action cells (region tv_detail_actions), then the Seasons, Cast and Similar Titles rows, each a D-pad region
// shown only with items and none while the title loads. No cell asks for the first focus; focusing an action
// brings the page back to its top, focusing a row's cell shows that row.
Item {
    id: page
    objectName: "TvMediaDetailsScreen"

    required property MediaDetailsFace face
    readonly property alias scroller: scroll
    readonly property alias actions: actions

    Component.onCompleted: if (face) face.startLayout()

    MediaDetailsActions {
        id: actions
        face: page.face
        view: page
    }

    // "Start Watching": the D-pad select does what Watch Now does; a click plays at once.
    function startWatchingSelected() {
        actions.watchNow()
    }
    function startWatchingClicked() {
        if (face.isSeries)
            actions.play(1, 1)
        else
            actions.play(undefined, undefined)
    }

    // Back to the top once the current frame is done.
    function scrollToTop() {
        toTopLater.restart()
    }
    Timer {
        id: toTopLater
        interval: 0
        onTriggered: {
            toTop.stop()
            if (scroll.contentY === scroll.originY)
                return
            toTop.from = scroll.contentY
            toTop.to = scroll.originY
            toTop.start()
        }
    }
    // A focused cell ends a scroll to the top still under way and brings its whole row, heading included, into
    // view when the row fits (the toolkit has shown the cell itself).
    function rowFocused(row: Item) {
        toTopLater.stop()
        toTop.stop()
        const top = row.mapToItem(scroll.contentItem, 0, 0).y
        const bottom = top + row.height
        if (bottom - top > scroll.height)
            return
        if (top < scroll.contentY)
            scroll.contentY = top
        else if (bottom > scroll.contentY + scroll.height)
            scroll.contentY = Math.min(bottom - scroll.height, scroll.originY + scroll.contentHeight - scroll.height)
    }
    NumberAnimation {
        id: toTop
        target: scroll
        property: "contentY"
        duration: 250
        easing.type: Easing.OutCubic
    }

    DetailsMetrics {
        id: metrics
        television: true
        shimmer: false
        topShade: 0.25
        midStop: 0.45
        midShade: 0.75
        solidStop: 0.9
        sideShade: 0.5
        clearStop: 1.0
        posterSize: Qt.size(160, 235)
        posterRadius: 16
        posterShadow: Qt.rect(-2, -2, 4, 4)
        posterShadowRadius: 18
        posterShadowColor: Qt.rgba(0, 0, 0, 0.35)
        posterDecodeWidth: 320
        posterIconSize: 40
        headSpacing: 32
        factsSpacing: 14
        factsTopPadding: 8
        titleSize: 36
        titleWeight: Font.Black
        titleColor: "white"
        titleLines: 2
        titleBars: [{w: 280, h: 38, r: 8}]
        factSpacing: 10
        factSize: 16
        factColor: Qt.rgba(1, 1, 1, 0.75)
        chipPadding: 16
        chipHeight: 26
        chipRadius: 8
        chipColor: Qt.rgba(1, 1, 1, 0.12)
        ratingSpacing: 4
        starSize: 16
        ratingSize: 15
        ratingColor: "white"
        factBars: [{w: 160, h: 22, r: 6}]
        genrePadding: 22
        genreHeight: 28
        genreRadius: 14
        genreColor: Qt.rgba(1, 1, 1, 0.08)
        genreBorder: Qt.rgba(1, 1, 1, 0.2)
        genreTextSize: 13
        genreTextColor: Qt.rgba(1, 1, 1, 0.85)
        genreBars: [{w: 200, h: 24, r: 6, c: Qt.alpha(AppTheme.surfaceContainer, 0.4)}]
        overviewWidth: 680
        overviewLines: 3
        overviewSize: 16
        overviewColor: Qt.rgba(1, 1, 1, 0.75)
        overviewLineHeight: 1.3
        overviewBars: [{w: 480, h: 40, r: 6}]
        rowHeadingSize: 22
        rowHeadingWeight: Font.ExtraBold
        rowHeadingColor: "white"
        rowGap: 14
        rowBounds: Flickable.StopAtBounds
        tileTextColor: "white"
        focusColor: "white"
        seasons: DetailsRowMetrics {
            kind: "season"; name: "tv_seasons_row"; listName: "seasonsRow"; title: "Seasons"
            bottomPadding: 32; listHeight: 160; spacing: 16
            tileWidth: 115; tileHeight: 160; pictureHeight: 160; radius: 12; overlay: true
            nameSize: 13; nameWeight: Font.Bold; secondSize: 11; secondColor: Qt.rgba(1, 1, 1, 0.75); countSuffix: " Episodes"
        }
        cast: DetailsRowMetrics {
            kind: "cast"; name: "tv_cast_row"; listName: "castRow"; title: "Cast"
            bottomPadding: 32; listHeight: 145; spacing: 18
            tileWidth: 90; tileHeight: 145; ring: 74; circle: 68; iconSize: 32
            nameY: 82; nameSize: 13; nameWeight: Font.Bold; secondY: 102; secondSize: 11; secondColor: Qt.rgba(1, 1, 1, 0.6)
        }
        similar: DetailsRowMetrics {
            kind: "similar"; name: "tv_similar_row"; listName: "similarRow"; title: "Similar Titles"
            listHeight: 260; spacing: 16; tileWidth: 140; tileHeight: 260
        }
    }

    DetailsBackdrop {
        anchors.fill: parent
        face: page.face
        metrics: metrics
    }

    Flickable {
        id: scroll
        objectName: "detailsScroll"
        y: 72
        width: parent.width
        height: parent.height - 72
        contentWidth: width
        contentHeight: body.y + body.height + 80
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: body
            x: 48
            y: 32
            width: scroll.width - 96

            DetailsHead {
                width: body.width
                face: page.face
                metrics: metrics
            }

            Item { width: 1; height: 32 }

            Row {
                objectName: "tv_detail_actions"
                DpadFocus.region: "tv_detail_actions"
                spacing: 16

                TvDetailActionCell {
                    objectName: "startWatchingButton"
                    icon: "play_arrow"
                    label: "Start Watching"
                    DpadFocus.onKeySelected: page.startWatchingSelected()
                    DpadFocus.onClicked: page.startWatchingClicked()
                    DpadFocus.onFocusedChanged: if (DpadFocus.focused) page.scrollToTop()
                }
                TvDetailActionCell {
                    objectName: "watchlistButton"
                    icon: page.face.inWatchlist ? "bookmark" : "bookmark_border"
                    label: page.face.inWatchlist ? "In Watchlist" : "Watchlist"
                    DpadFocus.onSelected: page.face.toggleWatchlist()
                    DpadFocus.onFocusedChanged: if (DpadFocus.focused) page.scrollToTop()
                }
            }

            Item { width: 1; height: 38 }

            DetailsRows {
                width: body.width
                face: page.face
                metrics: metrics
                pageActions: actions
                onRowFocused: (row) => page.rowFocused(row)
            }
        }
    }

    TvHeaderWidget {
        width: parent.width
        selectedIndex: -1
    }
}
