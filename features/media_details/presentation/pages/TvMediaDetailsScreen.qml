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
    readonly property bool loaded: face !== null && (face.status === MediaDetailsFace.MovieLoaded
                                                     || face.status === MediaDetailsFace.SeriesLoaded)
    readonly property string shownTitle: face && face.title !== "" ? face.title : "Untitled"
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

    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
    }
    Rectangle {
        anchors.fill: parent
        color: AppTheme.surfaceContainer
        NetworkImage {
            objectName: "backdrop"
            anchors.fill: parent
            url: page.face ? (page.face.backdropUrl !== "" ? page.face.backdropUrl : page.face.posterUrl) : ""
        }
    }
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: Qt.alpha(AppTheme.background, 0.25) }
            GradientStop { position: 0.45; color: Qt.alpha(AppTheme.background, 0.75) }
            GradientStop { position: 0.9; color: AppTheme.background }
        }
    }
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: AppTheme.background }
            GradientStop { position: 0.5; color: Qt.alpha(AppTheme.background, 0.5) }
            GradientStop { position: 1.0; color: "transparent" }
        }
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
            spacing: 0

            // Head row: poster and facts.
            Row {
                spacing: 32
                Item {
                    width: 160
                    height: 235
                    Rectangle {
                        anchors.fill: parent
                        anchors.margins: -2
                        radius: 18
                        color: Qt.rgba(0, 0, 0, 0.35)
                    }
                    RoundedNetworkImage {
                        objectName: "poster"
                        anchors.fill: parent
                        radius: 16
                        url: page.face ? page.face.posterUrl : ""
                        decodeWidth: 320
                        fallbackIcon: "movie"
                        fallbackIconSize: 40
                    }
                }
                Column {
                    width: body.width - 192
                    spacing: 14
                    topPadding: 8

                    Text {
                        objectName: "title"
                        visible: !page.face.headPlaceholders
                        width: parent.width
                        text: page.shownTitle
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 2
                        wrapMode: Text.Wrap
                        color: "white"
                        font.pixelSize: 36
                        font.weight: Font.Black
                    }
                    Rectangle {
                        objectName: "titlePlaceholder"
                        visible: page.face.headPlaceholders
                        width: 280; height: 38; radius: 8
                        color: AppTheme.surfaceElevated
                    }

                    Row {
                        objectName: "factLine"
                        visible: !page.face.headPlaceholders
                        spacing: 10
                        Rectangle {
                            visible: page.face.showRating
                            width: ratingRow.implicitWidth + 16
                            height: 26
                            radius: 8
                            color: Qt.rgba(1, 1, 1, 0.12)
                            Row {
                                id: ratingRow
                                anchors.centerIn: parent
                                spacing: 4
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    font.family: "Material Icons"
                                    font.pixelSize: 16
                                    color: "#FFC107"
                                    text: "star"
                                }
                                Text {
                                    objectName: "ratingText"
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: page.face.rating
                                    textFormat: Text.PlainText
                                    color: "white"
                                    font.pixelSize: 15
                                    font.bold: true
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
                            delegate: Text {
                                required property string modelData
                                required property int index
                                objectName: "fact"
                                anchors.verticalCenter: parent.verticalCenter
                                text: (index > 0 ? "•  " : "") + modelData
                                textFormat: Text.PlainText
                                color: Qt.rgba(1, 1, 1, 0.75)
                                font.pixelSize: 16
                            }
                        }
                    }
                    Rectangle {
                        visible: page.face.headPlaceholders
                        width: 160; height: 22; radius: 6
                        color: AppTheme.surfaceElevated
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
                                width: genreLabel.implicitWidth + 22
                                height: 28
                                radius: 14
                                color: Qt.rgba(1, 1, 1, 0.08)
                                border.width: 1
                                border.color: Qt.rgba(1, 1, 1, 0.2)
                                Text {
                                    id: genreLabel
                                    anchors.centerIn: parent
                                    text: genreChip.modelData
                                    textFormat: Text.PlainText
                                    color: Qt.rgba(1, 1, 1, 0.85)
                                    font.pixelSize: 13
                                }
                            }
                        }
                    }
                    Rectangle {
                        visible: page.face.headPlaceholders
                        width: 200; height: 24; radius: 6
                        color: Qt.alpha(AppTheme.surfaceContainer, 0.4)
                    }

                    Text {
                        objectName: "overview"
                        visible: !page.face.headPlaceholders
                        width: Math.min(680, parent.width)
                        text: page.face.overview !== "" ? PreviewText.of(page.face.overview) : "No synopsis available for this title."
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 3
                        elide: Text.ElideRight
                        color: Qt.rgba(1, 1, 1, 0.75)
                        font.pixelSize: 16
                        lineHeight: 1.3
                    }
                    Rectangle {
                        visible: page.face.headPlaceholders
                        width: 480; height: 40; radius: 6
                        color: AppTheme.surfaceElevated
                    }
                }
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

            // Seasons (series only).
            Column {
                id: seasonsRegion
                objectName: "tv_seasons_row"
                visible: page.face.isSeries && page.face.status === MediaDetailsFace.SeriesLoaded
                         && page.face.seasons.count > 0
                DpadFocus.region: "tv_seasons_row"
                width: body.width
                spacing: 14
                bottomPadding: 32
                TvRowHeading { text: "Seasons" }
                ListView {
                    objectName: "seasonsRow"
                    width: parent.width
                    height: 160
                    orientation: ListView.Horizontal
                    spacing: 16
                    clip: false
                    boundsBehavior: Flickable.StopAtBounds
                    model: parent.visible ? page.face.seasons : null
                    delegate: Item {
                        id: seasonTile
                        objectName: "seasonTile"
                        required property int seasonNumber
                        required property string name
                        required property string posterUrl
                        required property var episodeCount
                        width: 115
                        height: 160
                        DpadFocus.focusable: true
                        DpadFocus.onSelected: actions.openEpisodes(seasonTile.seasonNumber)
                        DpadFocus.onFocusedChanged: if (DpadFocus.focused) page.rowFocused(seasonsRegion)
                        RoundedNetworkImage {
                            anchors.fill: parent
                            radius: 12
                            url: seasonTile.posterUrl
                            fallbackIcon: "movie"
                        }
                        Rectangle {
                            anchors.fill: parent
                            radius: 12
                            gradient: Gradient {
                                GradientStop { position: 0.45; color: "transparent" }
                                GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, 0.85) }
                            }
                        }
                        Column {
                            x: 8
                            width: parent.width - 16
                            anchors.bottom: parent.bottom
                            anchors.bottomMargin: 8
                            spacing: 2
                            Text {
                                objectName: "seasonName"
                                width: parent.width
                                text: seasonTile.name
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                color: "white"
                                font.pixelSize: 13
                                font.bold: true
                            }
                            Text {
                                objectName: "episodeCount"
                                text: seasonTile.episodeCount + " Episodes"
                                textFormat: Text.PlainText
                                color: Qt.rgba(1, 1, 1, 0.75)
                                font.pixelSize: 11
                            }
                        }
                        Rectangle {
                            anchors.fill: parent
                            radius: 12
                            color: "transparent"
                            border.width: 2.5
                            border.color: "white"
                            visible: seasonTile.DpadFocus.focused
                        }
                    }
                }
            }

            // Cast.
            Column {
                id: castRegion
                objectName: "tv_cast_row"
                visible: page.loaded && page.face.cast.count > 0
                DpadFocus.region: "tv_cast_row"
                width: body.width
                spacing: 14
                bottomPadding: 32
                TvRowHeading { text: "Cast" }
                ListView {
                    objectName: "castRow"
                    width: parent.width
                    height: 145
                    orientation: ListView.Horizontal
                    spacing: 18
                    boundsBehavior: Flickable.StopAtBounds
                    model: parent.visible ? page.face.cast : null
                    delegate: Item {
                        id: castTile
                        objectName: "castTile"
                        required property var id
                        required property string name
                        required property string character
                        required property string profileUrl
                        width: 90
                        height: 145
                        DpadFocus.focusable: true
                        DpadFocus.onSelected: actions.openPerson(castTile.id, castTile.name, castTile.profileUrl)
                        DpadFocus.onFocusedChanged: if (DpadFocus.focused) page.rowFocused(castRegion)
                        Rectangle {
                            id: ring
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 74
                            height: 74
                            radius: 37
                            color: "transparent"
                            border.width: 2.5
                            border.color: castTile.DpadFocus.focused ? "white" : "transparent"
                            Rectangle {
                                anchors.centerIn: parent
                                width: 68
                                height: 68
                                radius: 34
                                color: AppTheme.surfaceElevated
                                Text {
                                    anchors.centerIn: parent
                                    visible: castTile.profileUrl === ""
                                    font.family: "Material Icons"
                                    font.pixelSize: 32
                                    color: AppTheme.textSecondary
                                    text: "person"
                                }
                                RoundedNetworkImage {
                                    anchors.fill: parent
                                    visible: castTile.profileUrl !== ""
                                    radius: 34
                                    url: castTile.profileUrl
                                    fallbackIcon: "person"
                                }
                            }
                        }
                        Text {
                            objectName: "castName"
                            y: 82
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: castTile.name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            color: "white"
                            font.pixelSize: 13
                            font.bold: true
                        }
                        Text {
                            y: 102
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: castTile.character
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            color: Qt.rgba(1, 1, 1, 0.6)
                            font.pixelSize: 11
                        }
                    }
                }
            }

            // Similar titles.
            Column {
                id: similarRegion
                objectName: "tv_similar_row"
                visible: page.loaded && page.face.similarTitles.count > 0
                DpadFocus.region: "tv_similar_row"
                width: body.width
                spacing: 14
                TvRowHeading { text: "Similar Titles" }
                ListView {
                    objectName: "similarRow"
                    width: parent.width
                    height: 260
                    orientation: ListView.Horizontal
                    spacing: 16
                    boundsBehavior: Flickable.StopAtBounds
                    model: parent.visible ? page.face.similarTitles : null
                    delegate: Item {
                        id: similarCell
                        objectName: "similarCell"
                        required property var item
                        width: 140
                        height: 260
                        DpadFocus.focusable: true
                        DpadFocus.onSelected: Routes.openTitle(similarCell.item)
                        DpadFocus.onFocusedChanged: if (DpadFocus.focused) page.rowFocused(similarRegion)
                        MediaPosterTile {
                            width: parent.width
                            item: similarCell.item
                            television: true
                            focusColor: "white"
                            isFocused: similarCell.DpadFocus.focused
                            // A click reaches the tile's own tap, a select key the cell.
                        }
                    }
                }
            }
        }
    }

    TvHeaderWidget {
        width: parent.width
        selectedIndex: -1
    }

    component TvRowHeading: Text {
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: 22
        font.weight: Font.ExtraBold
    }

    component TvDetailActionCell: Rectangle {
        id: cell
        property string icon
        property string label
        readonly property bool focused: DpadFocus.focused
        width: cellRow.implicitWidth + 48
        height: 52
        radius: 12
        color: focused ? "white" : Qt.rgba(1, 1, 1, 0.08)
        border.width: 1.5
        border.color: focused ? "white" : Qt.rgba(1, 1, 1, 0.3)
        DpadFocus.focusable: true
        Row {
            id: cellRow
            anchors.centerIn: parent
            spacing: 10
            Text {
                anchors.verticalCenter: parent.verticalCenter
                font.family: "Material Icons"
                font.pixelSize: 24
                color: cell.focused ? "black" : "white"
                text: cell.icon
            }
            Text {
                objectName: "label"
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                font.pixelSize: 17
                font.bold: true
                color: cell.focused ? "black" : "white"
                text: cell.label
            }
        }
    }
}
