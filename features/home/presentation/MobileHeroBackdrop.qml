import QtQuick
import Zentaphor

// One mobile hero page: picture under a fade, rating and type line, the title, "Watch Now" and the watchlist
// button. The page asks once whether the title is in the watchlist; the button sends one toggle and flips at
// once, without waiting for the outcome.
Item {
    id: hero
    objectName: "_MobileHeroBackdrop"

    property mediaListModel item
    // The hero row's texts (HomeFace's hero model).
    property string typeLine
    property string heading
    // The title's id; undefined until the page has its title.
    readonly property var mediaId: HomeViewRules.titleId(item)
    // The home face: checkWatchlist / watchlistAnswered / toggleWatchlist.
    property HomeFace face: null
    property alias inWatchlist: watchlist.inWatchlist
    property HomeMetrics metrics: MobileHomeMetrics {}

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

    HeroWatchlist {
        id: watchlist
        face: hero.face
        mediaId: hero.mediaId
    }

    RoundedNetworkImage {
        objectName: "heroPicture"
        anchors.fill: parent
        url: HomeViewRules.pictureOf(hero.item.backdropUrl, hero.item.posterUrl)
        fallbackIcon: "movie"
        fallbackIconSize: 48
    }

    HeroShade {
        anchors.fill: parent
        metrics: hero.metrics
    }

    HeroInfo {
        id: info
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 18
        anchors.rightMargin: 18
        anchors.bottomMargin: 24
        metrics: hero.metrics
        rating: hero.item.rating
        typeLine: hero.typeLine
        heading: hero.heading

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
                color: Qt.alpha(AppTheme.surfaceContainer, 0.8)
                border.width: 1
                border.color: Qt.alpha(AppTheme.outline, 0.4)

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
