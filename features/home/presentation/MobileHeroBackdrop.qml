import QtQuick
import Zentaphor

// One mobile hero page: picture under a fade, rating and type line, the title, "Watch Now" and the watchlist
// button. The page asks once whether the title is in the watchlist; the button sends one toggle and flips at
// once, without waiting for the outcome.
Item {
    id: hero
    objectName: "_MobileHeroBackdrop"

    property mediaListModel item
    // The title's id; undefined until the page has its title.
    readonly property var mediaId: HomeViewRules.titleId(item)
    // The home face: checkWatchlist / watchlistAnswered / toggleWatchlist.
    property HomeFace face: null
    property bool inWatchlist: false
    property bool asked: false

    function watchNow() {
        if (mediaId !== undefined)
            Routes.openTitle(item)
    }

    function toggleWatchlist() {
        if (mediaId === undefined || !face)
            return
        face.toggleWatchlist(item)
        inWatchlist = !inWatchlist
    }

    function ask() {
        if (asked || mediaId === undefined || !face)
            return
        asked = true
        face.checkWatchlist(mediaId)
    }

    onMediaIdChanged: ask()
    onFaceChanged: ask()
    Component.onCompleted: ask()

    Connections {
        target: hero.face
        ignoreUnknownSignals: true
        function onWatchlistAnswered(mediaId, answer) {
            if (hero.mediaId !== undefined && Number(mediaId) === Number(hero.mediaId))
                hero.inWatchlist = answer
        }
    }

    RoundedNetworkImage {
        objectName: "heroPicture"
        anchors.fill: parent
        url: HomeViewRules.pictureOf(hero.item.backdropUrl, hero.item.posterUrl)
        fallbackIcon: "movie"
        fallbackIconSize: 48
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop {
                position: 0.0
                color: Qt.rgba(AppTheme.background.r, AppTheme.background.g, AppTheme.background.b, 0.25)
            }
            GradientStop { position: 0.25; color: "transparent" }
            GradientStop {
                position: 0.75
                color: Qt.rgba(AppTheme.background.r, AppTheme.background.g, AppTheme.background.b, 0.8)
            }
            GradientStop { position: 1.0; color: AppTheme.background }
        }
    }

    Column {
        id: info
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 18
        anchors.rightMargin: 18
        anchors.bottomMargin: 24
        spacing: 10

        Row {
            spacing: 8
            Rectangle {
                width: ratingRow.implicitWidth + 14
                height: 24
                radius: 12
                color: Qt.rgba(0, 0, 0, 0.45)
                Row {
                    id: ratingRow
                    anchors.centerIn: parent
                    spacing: 3
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        font.family: "Material Icons"
                        font.pixelSize: 14
                        color: "#FFC107"
                        text: "star"
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: hero.item.rating
                        textFormat: Text.PlainText
                        color: "white"
                        font.pixelSize: 12
                        font.weight: Font.Bold
                    }
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: hero.item.typeLabel + " • " + hero.item.year
                textFormat: Text.PlainText
                color: AppTheme.textSecondary
                font.pixelSize: 13
            }
        }

        Text {
            width: info.width
            text: hero.item.title !== "" ? hero.item.title : "Untitled"
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: AppTheme.textPrimary
            font.pixelSize: 24
            font.weight: Font.Bold
        }

        Row {
            width: info.width
            spacing: 12

            FilledButton {
                id: watchNow
                objectName: "watchNowButton"
                width: parent.width - bookmark.width - parent.spacing
                text: "Watch Now"
                leftPadding: 44
                onClicked: hero.watchNow()

                Text {
                    anchors.right: parent.contentItem.left
                    anchors.rightMargin: -(parent.contentItem.width - parent.contentItem.implicitWidth) / 2 + 6
                    anchors.verticalCenter: parent.verticalCenter
                    font.family: "Material Icons"
                    font.pixelSize: 22
                    color: AppTheme.onPrimary
                    text: "play_arrow"
                }
            }

            Rectangle {
                id: bookmark
                objectName: "watchlistButton"
                width: 52
                height: 52
                radius: 18
                color: Qt.rgba(AppTheme.surfaceContainer.r, AppTheme.surfaceContainer.g, AppTheme.surfaceContainer.b,
                               0.8)
                border.width: 1
                border.color: Qt.rgba(AppTheme.outline.r, AppTheme.outline.g, AppTheme.outline.b, 0.4)

                Text {
                    objectName: "watchlistIcon"
                    anchors.centerIn: parent
                    font.family: "Material Icons"
                    font.pixelSize: 24
                    color: hero.inWatchlist ? AppTheme.primary : AppTheme.textPrimary
                    text: hero.inWatchlist ? "bookmark" : "bookmark_border"
                }

                MouseArea {
                    anchors.fill: parent
                    onClicked: hero.toggleWatchlist()
                }
            }
        }
    }
}
