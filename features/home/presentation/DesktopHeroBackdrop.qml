import QtQuick
import Zentaphor

// One desktop hero page: the backdrop (else the poster) under a fade to the background, rating and type line,
// the title, two lines of overview and "Watch Now", which opens the title's page.
Item {
    id: hero
    objectName: "_DesktopHeroBackdrop"

    property mediaListModel item
    // The hero row's texts (HomeFace's hero model).
    property string typeLine
    property string heading
    property HomeMetrics metrics: DesktopHomeMetrics {}

    function watchNow() {
        if (HomeViewRules.titleId(item) !== undefined)
            Routes.openTitle(item)
    }

    RoundedNetworkImage {
        objectName: "heroPicture"
        anchors.fill: parent
        url: HomeViewRules.pictureOf(hero.item.backdropUrl, hero.item.posterUrl)
        fallbackIcon: ""
    }

    HeroShade {
        anchors.fill: parent
        metrics: hero.metrics
    }

    // A soft shade from the left so the text stays readable over bright pictures.
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: Qt.alpha(AppTheme.background, 0.55) }
            GradientStop { position: 0.55; color: "transparent" }
        }
    }

    HeroInfo {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 56
        anchors.rightMargin: 300
        anchors.bottomMargin: 48
        metrics: hero.metrics
        rating: hero.item.rating
        typeLine: hero.typeLine
        heading: hero.heading
        overview: hero.item.overview

        FilledButton {
            id: watchNow
            objectName: "watchNowButton"
            text: "Watch Now"
            leftPadding: 48
            rightPadding: 26
            background: Rectangle {
                radius: 14
                color: AppTheme.primary
                opacity: watchNow.down ? 0.85 : (watchNowHover.hovered ? 0.92 : 1)
            }
            Text {
                anchors.left: parent.left
                anchors.leftMargin: 20
                anchors.verticalCenter: parent.verticalCenter
                font.family: "Material Icons"
                font.pixelSize: 22
                color: AppTheme.onPrimary
                text: "play_arrow"
            }
            HoverHandler {
                id: watchNowHover
                cursorShape: Qt.PointingHandCursor
            }
            onClicked: hero.watchNow()
        }
    }
}
