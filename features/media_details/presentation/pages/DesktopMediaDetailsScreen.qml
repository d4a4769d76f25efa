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
    readonly property bool loading: face && face.status === MediaDetailsFace.Loading
    readonly property bool loaded: face && (face.status === MediaDetailsFace.MovieLoaded
                                            || face.status === MediaDetailsFace.SeriesLoaded)
    readonly property alias scroller: scroll
    readonly property alias actions: actions

    Component.onCompleted: if (face) face.startLayout()

    // Marks the rows whose top has come into the view; a row keeps its tiles from then on.
    function reachRows() {
        const bottom = scroll.contentY + scroll.height - content.y
        for (const section of [seasonsSection, castSection, similarSection])
            if (section.visible && !section.reached && section.y < bottom)
                section.reached = true
    }

    ShimmerAnimation {
        id: shimmer
        running: page.loading
    }

    MediaDetailsActions {
        id: actions
        face: page.face
        view: page
    }

    // 1. The backdrop (else the poster); the container colour while it fails.
    Rectangle {
        anchors.fill: parent
        color: AppTheme.surfaceContainer
    }
    NetworkImage {
        id: backdrop
        objectName: "backdrop"
        anchors.fill: parent
        url: page.face ? (page.face.backdropUrl !== "" ? page.face.backdropUrl : page.face.posterUrl) : ""
    }
    // 2. Vertical shade.
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: Qt.rgba(AppTheme.background.r, AppTheme.background.g, AppTheme.background.b, 0.4) }
            GradientStop { position: 0.4; color: Qt.rgba(AppTheme.background.r, AppTheme.background.g, AppTheme.background.b, 0.85) }
            GradientStop { position: 0.75; color: AppTheme.background }
        }
    }
    // 3. Horizontal shade.
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: AppTheme.background }
            GradientStop { position: 0.5; color: Qt.rgba(AppTheme.background.r, AppTheme.background.g, AppTheme.background.b, 0.75) }
            GradientStop { position: 0.9; color: "transparent" }
        }
    }

    // 4. The scrolling content.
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

            // The head row.
            Row {
                id: headRow
                spacing: 48
                width: parent.width

                Item {
                    width: 240
                    height: 355

                    Rectangle {
                        anchors.fill: parent
                        anchors.topMargin: 12
                        anchors.leftMargin: 4
                        anchors.rightMargin: -4
                        anchors.bottomMargin: -16
                        radius: 24
                        color: Qt.rgba(0, 0, 0, 0.45)
                    }
                    RoundedNetworkImage {
                        objectName: "poster"
                        anchors.fill: parent
                        visible: page.face && page.face.posterUrl !== ""
                        radius: 20
                        url: page.face ? page.face.posterUrl : ""
                        fallbackIcon: "movie"
                        fallbackIconSize: 48
                    }
                    ShimmerBox {
                        objectName: "posterShimmer"
                        anchors.fill: parent
                        visible: !page.face || page.face.posterUrl === ""
                        radius: 20
                        animation: shimmer
                    }
                }

                Column {
                    id: facts
                    width: headRow.width - 240 - 48
                    spacing: 16
                    anchors.verticalCenter: parent.verticalCenter

                    Text {
                        objectName: "title"
                        width: parent.width
                        visible: !page.face.headPlaceholders
                        text: page.face.title !== "" ? page.face.title : "Untitled"
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        color: AppTheme.textPrimary
                        font.pixelSize: 52
                        font.weight: Font.Black
                    }
                    ShimmerBox {
                        objectName: "titleShimmer"
                        visible: page.face.headPlaceholders
                        width: 380
                        height: 48
                        radius: 10
                        animation: shimmer
                    }

                    Row {
                        objectName: "factLine"
                        spacing: 12
                        visible: !page.face.headPlaceholders
                        height: 30

                        Rectangle {
                            objectName: "ratingChip"
                            visible: page.face.showRating
                            anchors.verticalCenter: parent.verticalCenter
                            width: ratingRow.width + 20
                            height: 28
                            radius: 14
                            color: Qt.rgba(1, 0.76, 0.03, 0.16)
                            Row {
                                id: ratingRow
                                anchors.centerIn: parent
                                spacing: 4
                                Text {
                                    font.family: "Material Icons"
                                    font.pixelSize: 16
                                    color: "#FFC107"
                                    text: "star"
                                    anchors.verticalCenter: parent.verticalCenter
                                }
                                Text {
                                    objectName: "ratingText"
                                    text: page.face.rating
                                    textFormat: Text.PlainText
                                    color: AppTheme.textPrimary
                                    font.pixelSize: 14
                                    font.bold: true
                                    anchors.verticalCenter: parent.verticalCenter
                                }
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
                            delegate: Row {
                                id: fact
                                required property string modelData
                                required property int index
                                spacing: 12
                                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                                Text {
                                    visible: fact.index > 0
                                    text: "•"
                                    color: AppTheme.textSecondary
                                    font.pixelSize: 16
                                }
                                Text {
                                    objectName: "fact"
                                    text: fact.modelData
                                    textFormat: Text.PlainText
                                    color: AppTheme.textSecondary
                                    font.pixelSize: 16
                                    font.weight: Font.DemiBold
                                }
                            }
                        }
                    }
                    Row {
                        spacing: 12
                        visible: page.face.headPlaceholders
                        ShimmerBox { width: 70; height: 28; radius: 14; animation: shimmer }
                        ShimmerBox { width: 90; height: 20; radius: 6; animation: shimmer; anchors.verticalCenter: parent.verticalCenter }
                    }

                    Flow {
                        objectName: "genres"
                        width: parent.width
                        spacing: 8
                        visible: page.face.genreNames.length > 0 && !page.face.headPlaceholders
                        Repeater {
                            model: page.face.genreNames
                            delegate: Rectangle {
                                id: genreChip
                                required property string modelData
                                width: genreText.implicitWidth + 24
                                height: 30
                                radius: 15
                                color: Qt.rgba(1, 1, 1, 0.08)
                                border.width: 1
                                border.color: Qt.rgba(1, 1, 1, 0.18)
                                Text {
                                    id: genreText
                                    anchors.centerIn: parent
                                    text: genreChip.modelData
                                    textFormat: Text.PlainText
                                    color: AppTheme.textPrimary
                                    font.pixelSize: 13
                                }
                            }
                        }
                    }
                    Row {
                        spacing: 8
                        visible: page.face.headPlaceholders
                        ShimmerBox { width: 80; height: 30; radius: 15; animation: shimmer }
                        ShimmerBox { width: 90; height: 30; radius: 15; animation: shimmer }
                    }

                    Text {
                        objectName: "overview"
                        visible: !page.face.headPlaceholders
                        width: Math.min(750, parent.width)
                        text: page.face.overview !== "" ? PreviewText.of(page.face.overview) : "No synopsis available for this title."
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 4
                        elide: Text.ElideRight
                        color: AppTheme.textSecondary
                        font.pixelSize: 16
                        lineHeight: 1.4
                    }
                    Column {
                        spacing: 8
                        visible: page.face.headPlaceholders
                        ShimmerBox { width: Math.min(750, facts.width); height: 14; radius: 4; animation: shimmer }
                        ShimmerBox { width: 500; height: 14; radius: 4; animation: shimmer }
                    }

                    Row {
                        spacing: 16
                        topPadding: 8

                        FilledButton {
                            id: watchNow
                            objectName: "watchNowButton"
                            text: "Watch Now"
                            leftPadding: 48
                            onClicked: actions.watchNow()
                            Text {
                                x: 20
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
                            text: inList ? "In Watchlist" : "Add to Watchlist"
                            leftPadding: 48
                            labelColor: inList ? AppTheme.primary : "white"
                            borderColor: inList ? AppTheme.primary : Qt.rgba(1, 1, 1, 0.3)
                            onClicked: page.face.toggleWatchlist()
                            Text {
                                x: 20
                                anchors.verticalCenter: parent.verticalCenter
                                font.family: "Material Icons"
                                font.pixelSize: 22
                                color: watchlistButton.labelColor
                                text: watchlistButton.inList ? "bookmark" : "bookmark_border"
                            }
                        }
                    }
                }
            }

            Item { width: 1; height: 56 }

            // Seasons (series only).
            DetailsSectionLoader {
                width: parent.width
                active: page.face.isSeries && page.loading
                visible: active
                animation: shimmer
                sourceComponent: Component {
                    DetailsShimmerRow {
                        width: parent.width
                        heading: "Seasons"
                        rowHeight: 250
                        kind: "season"
                        animation: (parent as DetailsSectionLoader).animation
                    }
                }
            }
            DetailsSectionLoader {
                id: seasonsSection
                width: parent.width
                active: page.face.isSeries && page.face.status === MediaDetailsFace.SeriesLoaded && page.face.seasons.count > 0
                visible: active
                face: page.face
                pageActions: actions
                sourceComponent: Component {
                    DesktopHorizontalSection {
                        objectName: "seasonsRow"
                        width: parent.width
                        title: "Seasons"
                        rowHeight: 250
                        arrowTop: 85
                        model: (parent as DetailsSectionLoader).face.seasons
                        reached: (parent as DetailsSectionLoader).reached
                        pageActions: (parent as DetailsSectionLoader).pageActions
                        delegate: Item {
                            id: seasonTile
                            objectName: "seasonTile"
                            required property int seasonNumber
                            required property string name
                            required property string posterUrl
                            readonly property MediaDetailsActions pageActions: ListView.view ? (ListView.view as DetailsRowList).pageActions : null
                            width: 135
                            height: 250
                            RoundedNetworkImage {
                                width: 135
                                height: 180
                                radius: 14
                                url: seasonTile.posterUrl
                                fallbackIcon: "movie"
                            }
                            Text {
                                y: 190
                                width: 135
                                text: seasonTile.name
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                color: AppTheme.textPrimary
                                font.pixelSize: 14
                                font.weight: Font.DemiBold
                            }
                            HoverHandler { cursorShape: Qt.PointingHandCursor }
                            AppTapHandler { onTapped: seasonTile.pageActions.openEpisodes(seasonTile.seasonNumber) }
                        }
                    }
                }
            }

            // Top Cast.
            DetailsSectionLoader {
                width: parent.width
                active: page.loading
                visible: active
                animation: shimmer
                sourceComponent: Component {
                    DetailsShimmerRow {
                        width: parent.width
                        heading: "Top Cast"
                        rowHeight: 140
                        kind: "cast"
                        animation: (parent as DetailsSectionLoader).animation
                    }
                }
            }
            DetailsSectionLoader {
                id: castSection
                width: parent.width
                active: page.loaded && page.face.cast.count > 0
                visible: active
                face: page.face
                pageActions: actions
                sourceComponent: Component {
                    DesktopHorizontalSection {
                        objectName: "castRow"
                        width: parent.width
                        title: "Top Cast"
                        rowHeight: 140
                        arrowTop: 35
                        model: (parent as DetailsSectionLoader).face.cast
                        reached: (parent as DetailsSectionLoader).reached
                        pageActions: (parent as DetailsSectionLoader).pageActions
                        delegate: Item {
                            id: castTile
                            objectName: "castTile"
                            required property var id
                            required property string name
                            required property string character
                            required property string profileUrl
                            readonly property MediaDetailsActions pageActions: ListView.view ? (ListView.view as DetailsRowList).pageActions : null
                            width: 105
                            height: 140
                            Rectangle {
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: 84
                                height: 84
                                radius: 42
                                color: AppTheme.surfaceElevated
                                Text {
                                    anchors.centerIn: parent
                                    visible: castTile.profileUrl === ""
                                    font.family: "Material Icons"
                                    font.pixelSize: 40
                                    color: AppTheme.textSecondary
                                    text: "person"
                                }
                                RoundedNetworkImage {
                                    anchors.fill: parent
                                    visible: castTile.profileUrl !== ""
                                    radius: 42
                                    url: castTile.profileUrl
                                    fallbackIcon: "person"
                                }
                            }
                            Text {
                                y: 92
                                width: 105
                                horizontalAlignment: Text.AlignHCenter
                                text: castTile.name
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                color: AppTheme.textPrimary
                                font.pixelSize: 13
                                font.weight: Font.DemiBold
                            }
                            Text {
                                y: 112
                                width: 105
                                horizontalAlignment: Text.AlignHCenter
                                text: castTile.character
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                color: AppTheme.textSecondary
                                font.pixelSize: 11
                            }
                            HoverHandler { cursorShape: Qt.PointingHandCursor }
                            AppTapHandler { onTapped: castTile.pageActions.openPerson(castTile.id, castTile.name, castTile.profileUrl) }
                        }
                    }
                }
            }

            // Similar Titles.
            DetailsSectionLoader {
                width: parent.width
                active: page.loading
                visible: active
                animation: shimmer
                sourceComponent: Component {
                    DetailsShimmerRow {
                        width: parent.width
                        heading: "Similar Titles"
                        rowHeight: 290
                        kind: "similar"
                        animation: (parent as DetailsSectionLoader).animation
                    }
                }
            }
            DetailsSectionLoader {
                id: similarSection
                width: parent.width
                active: page.loaded && page.face.similarTitles.count > 0
                visible: active
                face: page.face
                pageActions: actions
                sourceComponent: Component {
                    DesktopHorizontalSection {
                        objectName: "similarRow"
                        width: parent.width
                        title: "Similar Titles"
                        rowHeight: 290
                        arrowTop: 120
                        model: (parent as DetailsSectionLoader).face.similarTitles
                        reached: (parent as DetailsSectionLoader).reached
                        pageActions: (parent as DetailsSectionLoader).pageActions
                        delegate: MediaPosterTile {
                            required item
                            width: 160
                            isFocused: false
                            focusColor: AppTheme.primary
                        }
                    }
                }
            }

            Item { width: 1; height: 120 }
        }
    }

    // 5. The top bar.
    Rectangle {
        objectName: "topBar"
        width: parent.width
        height: 84
        gradient: Gradient {
            GradientStop { position: 0.0; color: Qt.rgba(AppTheme.background.r, AppTheme.background.g, AppTheme.background.b, 0.95) }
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
