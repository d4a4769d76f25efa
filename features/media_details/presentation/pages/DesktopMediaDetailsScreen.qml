import QtQuick
import QtQuick.Controls
import Zentaphor

// The title page in a desktop window: full-window backdrop under two shades, the head row (poster, facts,
// Watch Now, watchlist), then the rows Seasons, Top Cast and Similar Titles with arrow buttons, and a top bar
// with back, folders and share. Shimmer stands in for what is still loading. A row below the window makes its tiles
// (and asks for their pictures) once its top comes into the view.
Item {
    id: page
    objectName: "DesktopMediaDetailsScreen"

    required property MediaDetailsFace face
    readonly property alias scroller: scroll
    readonly property alias actions: actions

    Component.onCompleted: if (face) face.startLayout()

    // Marks the rows whose top has come into the view; a row keeps its tiles from then on.
    function reachRows() {
        rows.reach(scroll.contentY + scroll.height - content.y - rows.y)
    }

    ShimmerAnimation {
        id: shimmer
        running: page.face.loading
    }

    MediaDetailsActions {
        id: actions
        face: page.face
        view: page
    }

    DetailsMetrics {
        id: metrics
        lazyRows: true
        topShade: 0.4
        midStop: 0.4
        midShade: 0.85
        solidStop: 0.75
        sideShade: 0.75
        clearStop: 0.9
        posterSize: Qt.size(240, 355)
        posterRadius: 20
        posterShadow: Qt.rect(4, 12, 0, 4)
        posterShadowRadius: 24
        posterShadowColor: Qt.rgba(0, 0, 0, 0.45)
        posterIconSize: 48
        posterShimmer: true
        headSpacing: 48
        factsSpacing: 16
        factsCentred: true
        titleSize: 52
        titleWeight: Font.Black
        titleColor: AppTheme.textPrimary
        titleLines: 2
        titleBars: [{w: 380, h: 48, r: 10}]
        factSpacing: 12
        factLineHeight: 30
        bulletApart: true
        factSize: 16
        factWeight: Font.DemiBold
        factColor: AppTheme.textSecondary
        chipPadding: 20
        chipHeight: 28
        chipRadius: 14
        chipColor: Qt.rgba(1, 0.76, 0.03, 0.16)
        ratingSpacing: 4
        starSize: 16
        ratingSize: 14
        ratingColor: AppTheme.textPrimary
        factBars: [{w: 70, h: 28, r: 14}, {w: 90, h: 20, r: 6}]
        genrePadding: 24
        genreHeight: 30
        genreRadius: 15
        genreColor: Qt.rgba(1, 1, 1, 0.08)
        genreBorder: Qt.rgba(1, 1, 1, 0.18)
        genreTextSize: 13
        genreTextColor: AppTheme.textPrimary
        genreBars: [{w: 80, h: 30, r: 15}, {w: 90, h: 30, r: 15}]
        overviewWidth: 750
        overviewLines: 4
        overviewSize: 16
        overviewColor: AppTheme.textSecondary
        overviewLineHeight: 1.4
        overviewBars: [{w: 750, h: 14, r: 4, fit: true}, {w: 500, h: 14, r: 4}]
        buttonsAfter: "overview"
        buttonSpacing: 16
        buttonsTopPadding: 8
        buttonPadding: 48
        buttonIconX: 20
        watchlistIconSize: 22
        watchlistLabel: "Add to Watchlist"
        watchlistColor: "white"
        watchlistBorder: Qt.rgba(1, 1, 1, 0.3)
        watchlistListedBorder: AppTheme.primary
        rowHeadingSize: 22
        rowHeadingWeight: Font.ExtraBold
        rowHeadingColor: AppTheme.textPrimary
        rowGap: 16
        rowArrows: true
        handCursor: true
        tileTextColor: AppTheme.textPrimary
        focusColor: AppTheme.primary
        seasons: DetailsRowMetrics {
            kind: "season"; name: "seasonsRow"; listName: "sectionList"; title: "Seasons"
            bottomPadding: 40; listHeight: 250; spacing: 16; arrowTop: 85
            tileWidth: 135; tileHeight: 250; pictureHeight: 180; radius: 14
            nameY: 190; nameSize: 14; nameWeight: Font.DemiBold
            cells: 6; cellBars: [{w: 135, h: 180, r: 14}]; cellWidth: 135; cellSpacing: 8; skeletonSpacing: 16
        }
        cast: DetailsRowMetrics {
            kind: "cast"; name: "castRow"; listName: "sectionList"; title: "Top Cast"
            bottomPadding: 40; listHeight: 140; spacing: 16; arrowTop: 35
            tileWidth: 105; tileHeight: 140; ring: 84; circle: 84; iconSize: 40
            nameY: 92; nameSize: 13; nameWeight: Font.DemiBold; secondY: 112; secondSize: 11; secondColor: AppTheme.textSecondary
            cells: 6; cellBars: [{w: 84, h: 84, r: 42}, {w: 70, h: 12, r: 4}]; cellWidth: 105; cellSpacing: 8; skeletonSpacing: 16
        }
        similar: DetailsRowMetrics {
            kind: "similar"; name: "similarRow"; listName: "sectionList"; title: "Similar Titles"
            bottomPadding: 40; listHeight: 290; spacing: 16; arrowTop: 120; tileWidth: 160
            cells: 6; cellBars: [{w: 160, h: 235, r: 14}]; cellWidth: 160; cellSpacing: 8; skeletonSpacing: 16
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
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.y + content.height
        boundsBehavior: Flickable.DragAndOvershootBounds
        onContentYChanged: page.reachRows()
        onHeightChanged: page.reachRows()

        Column {
            id: content
            x: 42
            y: 88
            width: scroll.width - 84
            onPositioningComplete: page.reachRows()

            DetailsHead {
                width: parent.width
                face: page.face
                metrics: metrics
                animation: shimmer
                pageActions: actions
            }
            Item { width: 1; height: 56 }
            DetailsRows {
                id: rows
                width: parent.width
                face: page.face
                metrics: metrics
                animation: shimmer
                pageActions: actions
                onLaidOut: page.reachRows()
            }
            Item { width: 1; height: 120 }
        }
    }

    // The top bar.
    Rectangle {
        objectName: "topBar"
        width: parent.width
        height: 84
        gradient: Gradient {
            GradientStop { position: 0.0; color: Qt.alpha(AppTheme.background, 0.95) }
            GradientStop { position: 1.0; color: "transparent" }
        }

        DetailTopUtilityButton {
            objectName: "backButton"
            x: 42
            anchors.verticalCenter: parent.verticalCenter
            icon: "arrow_back"
            tooltip: "Back"
            onActivated: AppRouter.pop()
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 42
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12
            DetailTopUtilityButton {
                objectName: "foldersButton"
                icon: "folder"
                tooltip: "Add to Playlist/Folder"
                onActivated: actions.openFolders()
            }
            DetailTopUtilityButton {
                objectName: "shareButton"
                icon: "share"
                tooltip: "Share"
                onActivated: actions.share()
            }
        }
    }
}
