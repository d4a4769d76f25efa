import QtQuick
import Zentaphor

// What the three continue-watching cards share: picture (backdrop, else poster, else the film block), a fade to
// the background, a play badge, the title with its episode label and the progress bar. The layouts' cards set
// the sizes and the highlight.
Item {
    id: card

    property mediaListModel item
    property real cornerRadius: 14
    property real pictureRadius: 14
    property real progressHeight: 3.5
    property bool highlighted: false
    property color highlightColor: AppTheme.primary
    property real highlightWidth: 2

    readonly property string pictureUrl: HomeViewRules.pictureOf(item.backdropUrl, item.posterUrl)
    readonly property string titleText: item.title !== "" ? item.title : "Untitled"
    readonly property string episodeLabel: HomeViewRules.episodeLabel(item.mediaType, item.seasonNumber,
                                                                       item.episodeNumber)

    // Opens the source chooser for this entry (its own season and episode).
    function openSourceChooser() {
        if (HomeViewRules.titleId(item) !== undefined)
            ServerSelector.open(card, item, item.seasonNumber, item.episodeNumber)
    }

    RoundedNetworkImage {
        id: picture
        objectName: "cardPicture"
        anchors.fill: parent
        anchors.margins: card.cornerRadius - card.pictureRadius
        radius: card.pictureRadius
        url: card.pictureUrl
        fallbackIcon: "movie"
        fallbackIconSize: 30
        // Clear of the play badge in the centre.
        fallbackIconOffset: -card.height / 4 - 6

        Rectangle {
            anchors.fill: parent
            radius: card.pictureRadius
            gradient: Gradient {
                GradientStop { position: 0.0; color: "transparent" }
                GradientStop { position: 0.3; color: "transparent" }
                GradientStop {
                    position: 1.0
                    color: Qt.rgba(AppTheme.background.r, AppTheme.background.g, AppTheme.background.b, 0.95)
                }
            }
        }
    }

    Rectangle {
        objectName: "playBadge"
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -10
        width: 44
        height: 44
        radius: 22
        color: Qt.rgba(0, 0, 0, 0.45)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.35)
        Text {
            anchors.centerIn: parent
            font.family: "Material Icons"
            font.pixelSize: 28
            color: "white"
            text: "play_arrow"
        }
    }

    Column {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 12
        spacing: 7

        Row {
            width: parent.width
            spacing: 8
            Text {
                objectName: "cardTitle"
                width: parent.width - episode.implicitWidth - 8
                text: card.titleText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: AppTheme.textPrimary
                font.pixelSize: 14
                font.weight: Font.Bold
            }
            Text {
                id: episode
                objectName: "episodeLabel"
                text: card.episodeLabel
                textFormat: Text.PlainText
                color: AppTheme.textSecondary
                font.pixelSize: 12
                font.weight: Font.DemiBold
            }
        }

        Rectangle {
            objectName: "progressTrack"
            width: parent.width
            height: card.progressHeight
            radius: height / 2
            color: Qt.rgba(1, 1, 1, 0.2)
            Rectangle {
                objectName: "progressBar"
                width: parent.width * Math.max(0, Math.min(1, card.item.progress))
                height: parent.height
                radius: height / 2
                color: AppTheme.primary
            }
        }
    }

    Rectangle {
        objectName: "cardOutline"
        anchors.fill: parent
        radius: card.cornerRadius
        color: "transparent"
        border.width: card.highlighted ? card.highlightWidth : 1
        border.color: card.highlighted
            ? card.highlightColor
            : Qt.rgba(AppTheme.outline.r, AppTheme.outline.g, AppTheme.outline.b, 0.3)
        Behavior on border.color {
            ColorAnimation { duration: 200 }
        }
    }
}
