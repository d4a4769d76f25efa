pragma ComponentBehavior: Bound

import QtQuick
import Zentaphor

// A focusable continue-watching card of the television home: the picture, a play badge, the title with the
// episode label and the progress. Reads the rows of the home face's continue-watching model.
Item {
    id: card
    required property string title
    required property string mediaType
    required property string posterUrl
    required property string backdropUrl
    required property real progress
    required property var seasonNumber
    required property var episodeNumber
    readonly property bool focused: DpadFocus.focused
    readonly property string episodeLabel: mediaType === "tv"
        ? "S" + (seasonNumber === undefined || seasonNumber === null ? 1 : seasonNumber)
          + " E" + (episodeNumber === undefined || episodeNumber === null ? 1 : episodeNumber)
        : "Movie"
    signal activated()

    width: 240
    height: 165
    DpadFocus.focusable: true
    DpadFocus.onSelected: card.activated()

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: AppTheme.surfaceElevated
        clip: true
        NetworkImage {
            id: picture
            anchors.fill: parent
            anchors.margins: 2
            url: card.backdropUrl.length > 0 ? card.backdropUrl : card.posterUrl
            decodeWidth: 400
        }
        Rectangle {
            // The fallback when there is no address or loading fails; nothing while it loads.
            anchors.fill: parent
            visible: picture.status === Image.Error
            color: AppTheme.surfaceElevated
            Text {
                anchors.centerIn: parent
                text: "movie"
                font.family: "Material Icons"
                font.pixelSize: 32
                color: AppTheme.textSecondary
            }
        }
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0.3; color: "transparent" }
                GradientStop {
                    position: 1.0
                    color: Qt.rgba(AppTheme.background.r, AppTheme.background.g, AppTheme.background.b, 0.95)
                }
            }
        }
        Rectangle {
            anchors.centerIn: parent
            width: 44
            height: 44
            radius: 22
            color: Qt.rgba(0, 0, 0, 0.5)
            Text {
                anchors.centerIn: parent
                text: "play_arrow"
                font.family: "Material Icons"
                font.pixelSize: 28
                color: "white"
            }
        }
        Column {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 10
            spacing: 6
            Item {
                width: parent.width
                height: titleText.implicitHeight
                Text {
                    id: titleText
                    anchors.left: parent.left
                    anchors.right: label.left
                    anchors.rightMargin: 8
                    text: card.title.length > 0 ? card.title : "Untitled"
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: "white"
                    font.pixelSize: 13
                    font.bold: true
                }
                Text {
                    id: label
                    objectName: "episodeLabel"
                    anchors.right: parent.right
                    text: card.episodeLabel
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.7)
                    font.pixelSize: 12
                }
            }
            Rectangle {
                width: parent.width
                height: 4
                radius: 2
                color: Qt.rgba(1, 1, 1, 0.2)
                Rectangle {
                    width: parent.width * Math.max(0, Math.min(1, card.progress))
                    height: parent.height
                    radius: 2
                    color: AppTheme.primary
                }
            }
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: 12
        color: "transparent"
        border.width: card.focused ? 2 : 1
        border.color: card.focused ? "white" : Qt.rgba(1, 1, 1, 0.3)
    }
}
