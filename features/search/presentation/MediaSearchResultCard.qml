import QtQuick
import Zentaphor

// A result row: a film or series with its poster, title, type badge, year, rating and synopsis; a person
// shows as an ActorSearchResultCard.
Item {
    id: card
    objectName: "_MediaSearchResultCard"

    property string mediaType
    property string title
    property string overview
    property string posterUrl
    property string year
    property string rating
    property real voteAverage
    property string typeLabel
    signal clicked()

    readonly property bool isPerson: mediaType === "person"

    implicitHeight: isPerson ? actorCard.implicitHeight : 115

    ActorSearchResultCard {
        id: actorCard
        anchors.fill: parent
        visible: card.isPerson
        enabled: card.isPerson
        name: card.title
        pictureUrl: card.posterUrl
        onClicked: card.clicked()
    }

    Rectangle {
        id: titleCard
        anchors.fill: parent
        visible: !card.isPerson
        enabled: !card.isPerson
        radius: 16
        color: AppTheme.surfaceContainer

        Rectangle {
            id: poster
            objectName: "resultPoster"
            anchors.left: parent.left
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            width: 65
            height: 95
            radius: 10
            color: "transparent"
            clip: true

            NetworkImage {
                objectName: "picture"
                anchors.fill: parent
                url: card.posterUrl
                errorView: Component {
                    // The film placeholder: no address, or the picture failed.
                    Rectangle {
                        objectName: "_fallbackImage"
                        radius: 10
                        color: AppTheme.surfaceElevated
                        Text {
                            anchors.centerIn: parent
                            font.family: "Material Icons"
                            font.pixelSize: 26
                            color: AppTheme.textSecondary
                            text: "movie"
                        }
                    }
                }
            }
        }

        Column {
            anchors.left: poster.right
            anchors.leftMargin: 14
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6

            Text {
                objectName: "resultTitle"
                width: parent.width
                font.pixelSize: 16
                font.weight: Font.Bold
                color: AppTheme.textPrimary
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
                text: card.title !== "" ? card.title : "Untitled"
            }
            Row {
                spacing: 6
                Rectangle {
                    width: typeText.implicitWidth + 12
                    height: 20
                    radius: 6
                    color: Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.18)
                    Text {
                        id: typeText
                        objectName: "resultType"
                        anchors.centerIn: parent
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                        color: AppTheme.primary
                        textFormat: Text.PlainText
                        text: card.typeLabel
                    }
                }
                Text {
                    objectName: "resultYear"
                    visible: card.year !== ""
                    anchors.verticalCenter: parent.verticalCenter
                    font.pixelSize: 13
                    color: AppTheme.textSecondary
                    textFormat: Text.PlainText
                    text: "•  " + card.year
                }
                Text {
                    objectName: "resultRating"
                    visible: card.voteAverage > 0
                    anchors.verticalCenter: parent.verticalCenter
                    font.pixelSize: 13
                    color: AppTheme.textSecondary
                    textFormat: Text.PlainText
                    text: "•"
                }
                Text {
                    visible: card.voteAverage > 0
                    anchors.verticalCenter: parent.verticalCenter
                    font.family: "Material Icons"
                    font.pixelSize: 14
                    color: "#FFC107"
                    text: "star"
                }
                Text {
                    visible: card.voteAverage > 0
                    anchors.verticalCenter: parent.verticalCenter
                    font.pixelSize: 13
                    color: AppTheme.textSecondary
                    textFormat: Text.PlainText
                    text: card.rating
                }
            }
            Text {
                objectName: "resultOverview"
                width: parent.width
                font.pixelSize: 13
                color: AppTheme.textSecondary
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                maximumLineCount: 2
                textFormat: Text.PlainText
                text: card.overview !== "" ? card.overview : "No synopsis available for this title."
            }
        }

        AppTapHandler {
            onTapped: card.clicked()
        }
    }
}
