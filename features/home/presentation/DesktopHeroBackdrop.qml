import QtQuick
import Zentaphor

// One desktop hero page: the backdrop (else the poster) under a fade to the background, rating and type line,
// the title, two lines of overview and "Watch Now", which opens the title's page.
Item {
    id: hero
    objectName: "_DesktopHeroBackdrop"

    property mediaListModel item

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

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop {
                position: 0.0
                color: Qt.rgba(AppTheme.background.r, AppTheme.background.g, AppTheme.background.b, 0.2)
            }
            GradientStop { position: 0.4; color: "transparent" }
            GradientStop {
                position: 0.8
                color: Qt.rgba(AppTheme.background.r, AppTheme.background.g, AppTheme.background.b, 0.85)
            }
            GradientStop { position: 1.0; color: AppTheme.background }
        }
    }

    // A soft shade from the left so the text stays readable over bright pictures.
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop {
                position: 0.0
                color: Qt.rgba(AppTheme.background.r, AppTheme.background.g, AppTheme.background.b, 0.55)
            }
            GradientStop { position: 0.55; color: "transparent" }
        }
    }

    Column {
        id: info
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 56
        anchors.rightMargin: 300
        anchors.bottomMargin: 48
        spacing: 12

        Row {
            spacing: 10
            Rectangle {
                width: ratingRow.implicitWidth + 16
                height: 26
                radius: 13
                color: Qt.rgba(0, 0, 0, 0.45)
                border.width: 1
                border.color: Qt.rgba(1, 0.76, 0.03, 0.45)
                Row {
                    id: ratingRow
                    anchors.centerIn: parent
                    spacing: 4
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        font.family: "Material Icons"
                        font.pixelSize: 15
                        color: "#FFC107"
                        text: "star"
                    }
                    Text {
                        objectName: "heroRating"
                        anchors.verticalCenter: parent.verticalCenter
                        text: hero.item.rating
                        textFormat: Text.PlainText
                        color: "white"
                        font.pixelSize: 13
                        font.weight: Font.Bold
                    }
                }
            }
            Text {
                objectName: "heroTypeLine"
                anchors.verticalCenter: parent.verticalCenter
                text: hero.item.typeLabel + " • " + hero.item.year
                textFormat: Text.PlainText
                color: AppTheme.textSecondary
                font.pixelSize: 14
                font.weight: Font.Medium
            }
        }

        Text {
            objectName: "heroTitle"
            width: info.width
            text: hero.item.title !== "" ? hero.item.title : "Untitled"
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: AppTheme.textPrimary
            font.pixelSize: 42
            font.weight: Font.Black
            lineHeight: 1.05
        }

        Text {
            objectName: "heroOverview"
            width: Math.min(info.width, 720)
            text: hero.item.overview
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: AppTheme.textSecondary
            font.pixelSize: 15
            lineHeight: 1.4
        }

        Item { width: 1; height: 12 }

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
