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
    readonly property bool loading: face && face.status === MediaDetailsFace.Loading
    readonly property bool loaded: face && (face.status === MediaDetailsFace.MovieLoaded
                                            || face.status === MediaDetailsFace.SeriesLoaded)
    readonly property bool showTitle: scroll.contentY > 280
    readonly property alias scroller: scroll
    readonly property alias actions: actions
    readonly property string shownTitle: face && face.title !== "" ? face.title : "Untitled"
    // Asked once, when the page is made: the flags stay as they were for the page's life.
    property bool downloadsEnabled: FeatureFlags.isFeatureEnabled("media_download", false)
    readonly property alias titleDownloads: titleDownloads

    Component.onCompleted: if (face) face.startLayout()

    ShimmerAnimation {
        id: shimmer
        running: page.loading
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
            spacing: 0

            // Facts block.
            Column {
                x: 16
                width: parent.width - 32
                spacing: 14
                topPadding: 4

                Text {
                    objectName: "title"
                    visible: !page.face.headPlaceholders
                    width: parent.width
                    text: page.shownTitle
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: AppTheme.textPrimary
                    font.pixelSize: 24
                    font.weight: Font.ExtraBold
                }
                ShimmerBox { visible: page.face.headPlaceholders; width: 240; height: 28; radius: 8; animation: shimmer }

                Row {
                    objectName: "factLine"
                    visible: !page.face.headPlaceholders
                    spacing: 8
                    Row {
                        visible: page.face.showRating
                        spacing: 3
                        Text { font.family: "Material Icons"; font.pixelSize: 15; color: "#FFC107"; text: "star" }
                        Text {
                            objectName: "ratingText"
                            text: page.face.rating
                            textFormat: Text.PlainText
                            color: AppTheme.textPrimary
                            font.pixelSize: 13
                            font.bold: true
                        }
                    }
                    Repeater {
                        model: {
                            const parts = [page.face.card.typeLabel]
                            if (page.face.year !== "")
                                parts.push(page.face.year)
                            if (page.face.lengthText !== "")
                                parts.push(page.face.lengthText)
                            return parts
                        }
                        delegate: Text {
                            required property string modelData
                            required property int index
                            objectName: "fact"
                            text: (index > 0 ? "•  " : "") + modelData
                            textFormat: Text.PlainText
                            color: AppTheme.textSecondary
                            font.pixelSize: 13
                        }
                    }
                }
                ShimmerBox { visible: page.face.headPlaceholders; width: 140; height: 18; radius: 6; animation: shimmer }

                Row {
                    width: parent.width
                    spacing: 12
                    FilledButton {
                        objectName: "watchNowButton"
                        width: parent.width - watchlistButton.width - 12
                        text: "Watch Now"
                        leftPadding: 44
                        onClicked: actions.watchNow()
                        Text {
                            x: 16
                            anchors.verticalCenter: parent.verticalCenter
                            font.family: "Material Icons"
                            font.pixelSize: 22
                            color: AppTheme.onPrimary
                            text: "play_arrow"
                        }
                    }
                    OutlinedButton {
                        id: watchlistButton
                        objectName: "watchlistButton"
                        readonly property bool inList: page.face.inWatchlist
                        text: inList ? "In Watchlist" : "Watchlist"
                        leftPadding: 44
                        labelColor: inList ? AppTheme.primary : AppTheme.textPrimary
                        onClicked: page.face.toggleWatchlist()
                        Text {
                            x: 16
                            anchors.verticalCenter: parent.verticalCenter
                            font.family: "Material Icons"
                            font.pixelSize: 20
                            color: watchlistButton.labelColor
                            text: watchlistButton.inList ? "bookmark" : "bookmark_border"
                        }
                    }
                }

                Row {
                    visible: page.face.headPlaceholders
                    spacing: 8
                    ShimmerBox { width: 70; height: 26; radius: 8; animation: shimmer }
                    ShimmerBox { width: 90; height: 26; radius: 8; animation: shimmer }
                    ShimmerBox { width: 60; height: 26; radius: 8; animation: shimmer }
                }
                Flow {
                    objectName: "genres"
                    visible: !page.face.headPlaceholders && page.face.genreNames.length > 0
                    width: parent.width
                    spacing: 8
                    Repeater {
                        model: page.face.genreNames
                        delegate: Rectangle {
                            id: genreChip
                            required property string modelData
                            width: genreLabel.implicitWidth + 20
                            height: 26
                            radius: 8
                            color: AppTheme.surfaceContainer
                            border.width: 1
                            border.color: Qt.rgba(AppTheme.outline.r, AppTheme.outline.g, AppTheme.outline.b, 0.4)
                            Text {
                                id: genreLabel
                                anchors.centerIn: parent
                                text: genreChip.modelData
                                textFormat: Text.PlainText
                                color: AppTheme.textSecondary
                                font.pixelSize: 12
                            }
                        }
                    }
                }

                Text {
                    text: "Storyline"
                    color: AppTheme.textPrimary
                    font.pixelSize: 17
                    font.bold: true
                }
                Text {
                    objectName: "overview"
                    visible: !page.face.headPlaceholders
                    width: parent.width
                    text: page.face.overview !== "" ? page.face.overview : "No synopsis available for this title."
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: AppTheme.textSecondary
                    font.pixelSize: 13
                    lineHeight: 1.45
                }
                Column {
                    visible: page.face.headPlaceholders
                    spacing: 8
                    ShimmerBox { width: page.width - 32; height: 12; radius: 4; animation: shimmer }
                    ShimmerBox { width: 250; height: 12; radius: 4; animation: shimmer }
                }
                Item { width: 1; height: 8 }
            }

            // Seasons (series only).
            Column {
                objectName: "seasonsSkeleton"
                visible: page.face.isSeries && page.loading
                x: 16
                spacing: 10
                Row {
                    spacing: 16
                    ShimmerBox { width: 140; height: 18; radius: 6; animation: shimmer }
                    ShimmerBox { width: 60; height: 14; radius: 6; animation: shimmer }
                }
                Row {
                    spacing: 12
                    height: 155
                    Repeater {
                        model: 3
                        delegate: Column {
                            spacing: 6
                            ShimmerBox { width: 95; height: 110; radius: 10; animation: shimmer }
                            ShimmerBox { width: 70; height: 10; radius: 4; animation: shimmer }
                            ShimmerBox { width: 45; height: 8; radius: 4; animation: shimmer }
                        }
                    }
                }
            }
            Column {
                objectName: "seasonsSection"
                // A series with only season 0 keeps the heading ("0 Seasons") without a row.
                visible: page.face.isSeries && page.face.hasSeasons
                width: parent.width
                spacing: 10
                Item {
                    x: 16
                    width: parent.width - 32
                    height: 24
                    Text {
                        text: "Seasons & Episodes"
                        color: AppTheme.textPrimary
                        font.pixelSize: 17
                        font.bold: true
                    }
                    Text {
                        objectName: "seasonCount"
                        anchors.right: parent.right
                        text: page.face.seasons.count + " Seasons"
                        color: AppTheme.textSecondary
                        font.pixelSize: 13
                    }
                }
                ListView {
                    objectName: "seasonsRow"
                    visible: count > 0
                    width: parent.width
                    height: 155
                    leftMargin: 16
                    rightMargin: 16
                    orientation: ListView.Horizontal
                    spacing: 12
                    model: parent.visible ? page.face.seasons : null
                    delegate: Item {
                        id: seasonCard
                        objectName: "seasonTile"
                        required property int seasonNumber
                        required property string name
                        required property string posterUrl
                        required property var episodeCount
                        width: 95
                        height: 155
                        RoundedNetworkImage { width: 95; height: 110; radius: 10; url: seasonCard.posterUrl; fallbackIcon: "movie" }
                        Text {
                            y: 116
                            width: 95
                            text: seasonCard.name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: AppTheme.textPrimary
                            font.pixelSize: 12
                            font.bold: true
                        }
                        Text {
                            y: 134
                            text: seasonCard.episodeCount + " Eps"
                            color: AppTheme.textSecondary
                            font.pixelSize: 11
                        }
                        AppTapHandler { onTapped: actions.openEpisodes(seasonCard.seasonNumber) }
                    }
                }
            }

            // Cast.
            Column {
                objectName: "castSkeleton"
                visible: page.loading
                x: 16
                spacing: 10
                topPadding: 16
                ShimmerBox { width: 50; height: 18; radius: 6; animation: shimmer }
                Row {
                    spacing: 16
                    height: 110
                    Repeater {
                        model: 4
                        delegate: Column {
                            spacing: 6
                            ShimmerBox { width: 56; height: 56; radius: 28; animation: shimmer }
                            ShimmerBox { width: 50; height: 10; radius: 4; animation: shimmer }
                            ShimmerBox { width: 40; height: 8; radius: 4; animation: shimmer }
                        }
                    }
                }
            }
            Column {
                objectName: "castSection"
                visible: page.loaded && page.face.cast.count > 0
                width: parent.width
                spacing: 10
                topPadding: 16
                Text {
                    x: 16
                    text: "Cast"
                    color: AppTheme.textPrimary
                    font.pixelSize: 17
                    font.bold: true
                }
                ListView {
                    objectName: "castRow"
                    width: parent.width
                    height: 110
                    leftMargin: 16
                    rightMargin: 16
                    orientation: ListView.Horizontal
                    spacing: 8
                    model: parent.visible ? page.face.cast : null
                    delegate: Item {
                        id: castEntry
                        objectName: "castTile"
                        required property var id
                        required property string name
                        required property string character
                        required property string profileUrl
                        width: 72
                        height: 110
                        Rectangle {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 56
                            height: 56
                            radius: 28
                            color: AppTheme.surfaceElevated
                            Text {
                                anchors.centerIn: parent
                                visible: castEntry.profileUrl === ""
                                font.family: "Material Icons"
                                font.pixelSize: 28
                                color: AppTheme.textSecondary
                                text: "person"
                            }
                            RoundedNetworkImage {
                                anchors.fill: parent
                                visible: castEntry.profileUrl !== ""
                                radius: 28
                                url: castEntry.profileUrl
                                fallbackIcon: "person"
                            }
                        }
                        Text {
                            y: 62
                            width: 72
                            horizontalAlignment: Text.AlignHCenter
                            text: castEntry.name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: AppTheme.textPrimary
                            font.pixelSize: 11
                        }
                        Text {
                            y: 80
                            width: 72
                            horizontalAlignment: Text.AlignHCenter
                            text: castEntry.character
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: AppTheme.textSecondary
                            font.pixelSize: 10
                        }
                        AppTapHandler { onTapped: actions.openPerson(castEntry.id, castEntry.name, castEntry.profileUrl) }
                    }
                }
            }

            // Similar titles, or their skeleton until they arrive.
            Column {
                objectName: "similarSection"
                visible: !page.loading && page.face.similarTitles.count > 0
                width: parent.width
                spacing: 10
                topPadding: 16
                Text {
                    x: 16
                    text: "Similar Titles"
                    color: AppTheme.textPrimary
                    font.pixelSize: 17
                    font.bold: true
                }
                ListView {
                    objectName: "similarRow"
                    width: parent.width
                    height: 230
                    leftMargin: 16
                    rightMargin: 16
                    orientation: ListView.Horizontal
                    spacing: 12
                    model: parent.visible ? page.face.similarTitles : null
                    delegate: MediaPosterTile {
                        required item
                        width: 120
                        isFocused: false
                        focusColor: "white"
                    }
                }
            }
            Column {
                objectName: "similarSkeleton"
                visible: page.loading || page.face.similarTitles.count === 0
                x: 16
                spacing: 10
                topPadding: 16
                ShimmerBox { width: 100; height: 18; radius: 6; animation: shimmer }
                Row {
                    spacing: 12
                    height: 230
                    Repeater {
                        model: 4
                        delegate: Column {
                            spacing: 6
                            ShimmerBox { width: 120; height: 180; radius: 12; animation: shimmer }
                            ShimmerBox { width: 80; height: 12; radius: 4; animation: shimmer }
                            ShimmerBox { width: 50; height: 10; radius: 4; animation: shimmer }
                        }
                    }
                }
            }

            Item { width: 1; height: 100 }
        }
    }

    // The collapsing header: 380 high at the top, 56 once scrolled, taller (zooming) when pulled down.
    Item {
        id: header
        objectName: "collapsingHeader"
        width: parent.width
        height: Math.max(56, 380 - scroll.contentY)
        clip: true

        Rectangle {
            anchors.fill: parent
            color: AppTheme.surfaceElevated
            Text {
                anchors.centerIn: parent
                font.family: "Material Icons"
                font.pixelSize: 48
                color: AppTheme.textSecondary
                text: "movie"
            }
        }
        NetworkImage {
            objectName: "backdrop"
            width: parent.width
            height: Math.max(380, parent.height)
            y: Math.min(0, parent.height - 380) / 2
            url: page.face ? (page.face.backdropUrl !== "" ? page.face.backdropUrl : page.face.posterUrl) : ""
        }
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0.0; color: Qt.rgba(AppTheme.background.r, AppTheme.background.g, AppTheme.background.b, 0.5) }
                GradientStop { position: 0.35; color: "transparent" }
                GradientStop { position: 0.75; color: Qt.rgba(AppTheme.background.r, AppTheme.background.g, AppTheme.background.b, 0.8) }
                GradientStop { position: 1.0; color: AppTheme.background }
            }
        }
        Rectangle {
            anchors.fill: parent
            color: AppTheme.background
            opacity: page.showTitle ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }
        }

        Item {
            width: parent.width
            height: 56
            DetailCircularButton {
                objectName: "backButton"
                x: 14
                anchors.verticalCenter: parent.verticalCenter
                icon: "arrow_back"
                onActivated: AppRouter.pop()
            }
            Text {
                objectName: "collapsedTitle"
                anchors.centerIn: parent
                width: parent.width - 200
                horizontalAlignment: Text.AlignHCenter
                text: page.shownTitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: AppTheme.textPrimary
                font.pixelSize: 17
                font.bold: true
                opacity: page.showTitle ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }
            }
            Row {
                anchors.right: parent.right
                anchors.rightMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                DetailCircularButton {
                    objectName: "foldersButton"
                    icon: "folder_open"
                    onActivated: actions.openFolders()
                }
                Item {
                    objectName: "downloadButton"
                    visible: page.downloadsEnabled
                    width: 38
                    height: 38
                    DetailCircularButton {
                        anchors.fill: parent
                        icon: titleDownloads.downloading ? "cloud_download" : "download"
                        iconColor: titleDownloads.downloading ? AppTheme.primary : AppTheme.textPrimary
                        onActivated: page.downloadTapped()
                    }
                    DownloadRing {
                        objectName: "downloadRing"
                        anchors.fill: parent
                        visible: titleDownloads.downloading
                        value: titleDownloads.averageProgress
                    }
                }
                DetailCircularButton {
                    objectName: "shareButton"
                    icon: "share"
                    onActivated: actions.share()
                }
            }
        }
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

    // A thin ring over the download button: the average progress, or running without a value at 0.
    component DownloadRing: Item {
        id: ring
        property real value: 0
        readonly property bool indeterminate: value <= 0
        Canvas {
            id: arc
            anchors.fill: parent
            property real shown: ring.indeterminate ? 0.25 : Math.min(1, ring.value)
            property color stroke: AppTheme.primary
            onShownChanged: requestPaint()
            onStrokeChanged: requestPaint()
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                ctx.lineWidth = 2.5
                ctx.strokeStyle = stroke
                ctx.beginPath()
                ctx.arc(width / 2, height / 2, width / 2 - 1.25, -Math.PI / 2, -Math.PI / 2 + shown * 2 * Math.PI)
                ctx.stroke()
            }
            RotationAnimator on rotation {
                from: 0
                to: 360
                duration: 1000
                loops: Animation.Infinite
                running: ring.visible && ring.indeterminate
            }
        }
    }
}
