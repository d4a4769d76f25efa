import QtQuick
import QtQuick.Controls
import Zentaphor

// A listing's hero: the first title's backdrop (else its poster) under a shade, with the listing's badge, the
// title and its overview, and the bar with the back button. The owner sizes it: it shrinks to the bar as the
// page scrolls and stretches when pulled.
Item {
    id: hero
    objectName: "hero"
    clip: true

    required property ListingMetrics metrics
    required property string title
    required property bool desktop
    // The first title, when the listing has one.
    required property bool hasHero
    required property mediaListModel heroItem
    // 0 with the hero open, 1 once it has collapsed to the bar.
    required property real collapse
    // Whether the bar shows the listing's title (always on the desktop).
    required property bool showTitle

    readonly property string picture: hasHero
        ? (heroItem.backdropUrl !== "" ? heroItem.backdropUrl : heroItem.posterUrl) : ""

    Rectangle {
        anchors.fill: parent
        color: AppTheme.surfaceElevated
        visible: hero.picture === ""
    }
    NetworkImage {
        objectName: "heroPicture"
        anchors.fill: parent
        visible: hero.picture !== ""
        url: hero.picture
        errorView: Component {
            Rectangle { color: AppTheme.surfaceContainer }
        }
    }
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.alpha(AppTheme.background, hero.metrics.heroTopShade) }
            GradientStop { position: 0.4; color: "transparent" }
            GradientStop { position: 0.78; color: Qt.alpha(AppTheme.background, 0.85) }
            GradientStop { position: 1; color: AppTheme.background }
        }
    }

    Column {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: hero.metrics.heroLeft
        anchors.rightMargin: hero.metrics.heroRight
        anchors.bottomMargin: hero.metrics.heroBottom
        spacing: 8
        opacity: 1 - hero.collapse

        Rectangle {
            width: badgeText.implicitWidth + 16
            height: badgeText.implicitHeight + 6
            radius: 6
            color: AppTheme.primary
            Text {
                id: badgeText
                objectName: "heroBadge"
                anchors.centerIn: parent
                color: "#0B0F0C"
                font.pixelSize: hero.metrics.badgeSize
                font.weight: Font.ExtraBold
                textFormat: Text.PlainText
                text: hero.title.toUpperCase()
            }
        }
        Text {
            objectName: "heroTitle"
            width: parent.width
            color: AppTheme.textPrimary
            font.pixelSize: hero.metrics.heroTitleSize
            font.weight: hero.metrics.heroTitleWeight
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: hero.metrics.heroTitleLines
            text: hero.hasHero && hero.heroItem.title !== "" ? hero.heroItem.title : "Explore " + hero.title
        }
        Text {
            objectName: "heroOverview"
            width: parent.width
            visible: text !== ""
            color: AppTheme.textSecondary
            font.pixelSize: hero.metrics.overviewSize
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            maximumLineCount: 2
            text: hero.hasHero ? hero.heroItem.overview : ""
        }
    }

    // The bar: back button and title over a ground that fills in as the hero collapses.
    Rectangle {
        width: parent.width
        height: hero.metrics.headerCollapsed
        color: Qt.alpha(AppTheme.background, hero.collapse >= 1 ? 1 : hero.collapse * 0.9)

        RoundButton {
            id: backButton
            objectName: "backButton"
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 38
            height: 38
            flat: !hero.desktop
            font.family: "Material Icons"
            font.pixelSize: 20
            text: "arrow_back"
            palette.buttonText: AppTheme.textPrimary
            background: Rectangle {
                radius: width / 2
                color: backButton.down || backButton.hovered ? Qt.alpha(AppTheme.surfaceElevated, 0.95)
                                                             : Qt.alpha(AppTheme.background, 0.55)
            }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            onClicked: AppRouter.pop()
        }
        Text {
            objectName: "barTitle"
            anchors.left: backButton.right
            anchors.leftMargin: 12
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            color: AppTheme.textPrimary
            font.pixelSize: 20
            font.weight: hero.desktop ? Font.ExtraBold : Font.Bold
            textFormat: Text.PlainText
            elide: Text.ElideRight
            text: hero.title
            opacity: hero.showTitle ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 200 } }
        }
    }
}
