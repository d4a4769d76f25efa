pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Zentaphor

// The title page in a narrow window: one vertical scroll under a collapsing header (380 high, 56 when
// collapsed, the title showing past offset 280), the facts block, then "Seasons & Episodes", "Cast" and
// "Similar Titles", with skeletons while the title loads.
Item {
    id: page
    objectName: "MobileMediaDetailsScreen"

    required property MediaDetailsFace face
    readonly property bool showTitle: scroll.contentY > 280
    readonly property alias scroller: scroll
    readonly property alias actions: actions
    // Asked once, when the page is made: the flags stay as they were for the page's life.
    property bool downloadsEnabled: FeatureFlags.isFeatureEnabled("media_download", false)
    readonly property alias titleDownloads: titleDownloads

    Component.onCompleted: if (face) face.startLayout()

    ShimmerAnimation {
        id: shimmer
        running: page.face.loading
    }

    MediaDetailsActions {
        id: actions
        face: page.face
        view: page
        downloadTapAction: page.downloadsEnabled ? (season, episode) => page.handleDownloadRequest(season, episode)
                                                 : null
    }

    // Season and episode undefined for a film.
    function handleDownloadRequest(season, episode) {
        const sources = TitleSheets.openDownloadSources(page, face, season, episode)
        if (!sources)
            return
        sources.alreadyDownloading.connect(() => snackBar.show("This quality is already downloading..."))
        sources.downloadStarted.connect(() => startedSnack.show("Direct file download started in background!"))
    }

    function downloadTapped() {
        const tap = titleDownloads.buttonTap(face)
        if (tap.kind === EpisodeActionKind.Progress) {
            TitleSheets.openDownloadProgress(page, face)
        } else if (tap.kind === EpisodeActionKind.Sources) {
            handleDownloadRequest(undefined, undefined)
        } else if (tap.kind === EpisodeActionKind.Episodes) {
            actions.openEpisodes(tap.season)
        } else if (tap.kind === EpisodeActionKind.Loading) {
            snackBar.show("Episodes are still loading...")
        }
    }

    TitleDownloadsFace {
        id: titleDownloads
        titleId: page.face ? page.face.actionId : 0
    }

    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
    }

    Flickable {
        id: scroll
        objectName: "detailsScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: body.y + body.height
        boundsBehavior: Flickable.DragAndOvershootBounds

        Column {
            id: body
            y: 380
            width: scroll.width

            DetailsHead {
                x: 16
                width: parent.width - 32
                face: page.face
                metrics: metrics
                animation: shimmer
                pageActions: actions
            }
            DetailsRows {
                width: parent.width
                face: page.face
                metrics: metrics
                animation: shimmer
                pageActions: actions
            }
            Item { width: 1; height: 100 }
        }
    }

    DetailsCollapsingHeader {
        objectName: "collapsingHeader"
        width: parent.width
        height: Math.max(56, 380 - scroll.contentY)
        face: page.face
        collapsed: page.showTitle
        downloadsEnabled: page.downloadsEnabled
        titleDownloads: titleDownloads
        pageActions: actions
        onDownloadTapped: page.downloadTapped()
    }

    AppSnackBar {
        id: snackBar
        objectName: "pageSnack"
    }
    AppSnackBar {
        id: startedSnack
        objectName: "startedSnack"
        duration: 4000
        color: "#2E7D32"
    }

    DetailsMetrics {
        id: metrics
        poster: false
        factsSpacing: 14
        factsTopPadding: 4
        headBottomSpace: 8
        titleSize: 24
        titleWeight: Font.ExtraBold
        titleColor: AppTheme.textPrimary
        titleBars: [{w: 240, h: 28, r: 8}]
        factSpacing: 8
        factItemsCentred: false
        factSize: 13
        factColor: AppTheme.textSecondary
        ratingSpacing: 3
        starSize: 15
        ratingSize: 13
        ratingColor: AppTheme.textPrimary
        factBars: [{w: 140, h: 18, r: 6}]
        genrePadding: 20
        genreHeight: 26
        genreRadius: 8
        genreColor: AppTheme.surfaceContainer
        genreBorder: Qt.alpha(AppTheme.outline, 0.4)
        genreTextSize: 12
        genreTextColor: AppTheme.textSecondary
        genreBars: [{w: 70, h: 26, r: 8}, {w: 90, h: 26, r: 8}, {w: 60, h: 26, r: 8}]
        overviewHeading: "Storyline"
        overviewWidth: Infinity
        overviewPreview: false
        overviewSize: 13
        overviewColor: AppTheme.textSecondary
        overviewLineHeight: 1.45
        overviewBars: [{h: 12, r: 4, fit: true}, {w: 250, h: 12, r: 4}]
        buttonsAfter: "facts"
        stretchButtons: true
        buttonSpacing: 12
        buttonPadding: 44
        buttonIconX: 16
        watchlistIconSize: 20
        watchlistLabel: "Watchlist"
        watchlistColor: AppTheme.textPrimary
        watchlistBorder: AppTheme.outline
        watchlistListedBorder: AppTheme.outline
        rowHeadingSize: 17
        rowHeadingWeight: Font.Bold
        rowHeadingColor: AppTheme.textPrimary
        rowInset: 16
        rowGap: 10
        tileTextColor: AppTheme.textPrimary
        focusColor: "white"
        seasons: DetailsRowMetrics {
            kind: "season"; name: "seasonsSection"; listName: "seasonsRow"; title: "Seasons & Episodes"
            headingHeight: 24; seasonCount: true; listHeight: 155; spacing: 12
            tileWidth: 95; tileHeight: 155; pictureHeight: 110; radius: 10
            nameY: 116; nameSize: 12; nameWeight: Font.Bold
            secondY: 134; secondSize: 11; secondColor: AppTheme.textSecondary; countSuffix: " Eps"
            headingBars: [{w: 140, h: 18, r: 6}, {w: 60, h: 14, r: 6}]
            cells: 3; cellBars: [{w: 95, h: 110, r: 10}, {w: 70, h: 10, r: 4}, {w: 45, h: 8, r: 4}]; cellSpacing: 6; skeletonSpacing: 12
        }
        cast: DetailsRowMetrics {
            kind: "cast"; name: "castSection"; listName: "castRow"; title: "Cast"
            topPadding: 16; listHeight: 110; spacing: 8
            tileWidth: 72; tileHeight: 110; ring: 56; circle: 56; iconSize: 28
            nameY: 62; nameSize: 11; secondY: 80; secondSize: 10; secondColor: AppTheme.textSecondary
            headingBars: [{w: 50, h: 18, r: 6}]
            cells: 4; cellBars: [{w: 56, h: 56, r: 28}, {w: 50, h: 10, r: 4}, {w: 40, h: 8, r: 4}]; cellSpacing: 6; skeletonSpacing: 16
        }
        similar: DetailsRowMetrics {
            kind: "similar"; name: "similarSection"; listName: "similarRow"; title: "Similar Titles"
            topPadding: 16; listHeight: 230; spacing: 12; tileWidth: 120
            headingBars: [{w: 100, h: 18, r: 6}]
            cells: 4; cellBars: [{w: 120, h: 180, r: 12}, {w: 80, h: 12, r: 4}, {w: 50, h: 10, r: 4}]; cellSpacing: 6; skeletonSpacing: 12
            skeletonWhileEmpty: true
        }
    }
}
