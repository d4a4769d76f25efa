import QtQuick
import Zentaphor

// One episode of the sheet: still with a play badge, "<n>. <name>", duration, overview; a download button only
// when the sheet offers downloads (it sends downloadRequested and keeps the sheet open).
Rectangle {
    id: tile
    objectName: "EpisodeSheetTile"

    required property int episodeNumber
    required property int seasonNumber
    required property string name
    required property string overview
    required property string stillUrl
    required property string durationText
    property bool offersDownload: false
    signal tapped()
    signal downloadRequested(int season, int episode)

    height: column.height + 24
    radius: 14
    color: tap.pressed ? AppTheme.surfaceElevated : AppTheme.surfaceContainer

    AppTapHandler { id: tap; onTapped: tile.tapped() }

    Column {
        id: column
        x: 12
        y: 12
        width: tile.width - 24
        spacing: 10

        Row {
            width: parent.width
            spacing: 12

            Item {
                width: 116
                height: 66
                Rectangle {
                    anchors.fill: parent
                    radius: 8
                    color: AppTheme.surfaceElevated
                    Text {
                        anchors.centerIn: parent
                        visible: tile.stillUrl === ""
                        font.family: "Material Icons"
                        font.pixelSize: 26
                        color: AppTheme.textSecondary
                        text: "tv"
                    }
                }
                RoundedNetworkImage {
                    objectName: "still"
                    anchors.fill: parent
                    visible: tile.stillUrl !== ""
                    radius: 8
                    url: tile.stillUrl
                    fallbackIcon: ""
                }
                Rectangle {
                    anchors.centerIn: parent
                    width: 28
                    height: 28
                    radius: 14
                    color: Qt.rgba(0, 0, 0, 0.6)
                    Text {
                        anchors.centerIn: parent
                        font.family: "Material Icons"
                        font.pixelSize: 18
                        color: "white"
                        text: "play_arrow"
                    }
                }
            }

            Column {
                width: parent.width - 116 - 12 - (download.visible ? download.width + 12 : 0)
                spacing: 4
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    objectName: "episodeName"
                    width: parent.width
                    text: tile.episodeNumber + ". " + tile.name
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    color: AppTheme.textPrimary
                    font.pixelSize: 15
                    font.bold: true
                }
                Text {
                    objectName: "duration"
                    visible: tile.durationText !== ""
                    text: tile.durationText
                    textFormat: Text.PlainText
                    color: AppTheme.textSecondary
                    font.pixelSize: 12
                }
            }

            Rectangle {
                id: download
                objectName: "downloadButton"
                visible: tile.offersDownload
                anchors.verticalCenter: parent.verticalCenter
                width: 38
                height: 38
                radius: 19
                color: Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.15)
                Text {
                    anchors.centerIn: parent
                    font.family: "Material Icons"
                    font.pixelSize: 20
                    color: AppTheme.primary
                    text: "download"
                }
                AppTapHandler { onTapped: tile.downloadRequested(tile.seasonNumber, tile.episodeNumber) }
            }
        }

        Text {
            objectName: "episodeOverview"
            width: parent.width
            text: tile.overview !== "" ? PreviewText.of(tile.overview) : "No description available for this episode."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            color: AppTheme.textSecondary
            font.pixelSize: 13
        }
    }
}
