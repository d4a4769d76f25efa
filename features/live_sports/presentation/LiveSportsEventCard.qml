import QtQuick
import Zentaphor

// One event's card: poster (or a sports placeholder) under a shade with its status, feed count and teams,
// then the display title and the league and sport. A tap anywhere runs `tapped`.
Rectangle {
    id: card
    objectName: "LiveSportsEventCard"

    // An event row of LiveSportsFace.
    property var event: ({})
    readonly property bool isLive: event.isLive === true
    readonly property string poster: event.poster ?? ""
    readonly property string sportCaps: String(event.sport ?? "").toUpperCase()
    readonly property bool hasTeams: !!event.homeTeam && !!event.awayTeam

    signal tapped()

    radius: 16
    color: AppTheme.surfaceContainer
    border.width: isLive ? 1.5 : 1
    border.color: isLive ? Qt.alpha(AppTheme.primary, 0.6) : Qt.alpha(AppTheme.outline, 0.25)
    clip: true

    Component {
        id: placeholder
        Rectangle {
            color: AppTheme.surfaceElevated
            Text {
                anchors.centerIn: parent
                font.family: "Material Icons"
                font.pixelSize: 36
                color: AppTheme.textSecondary
                text: "sports"
            }
        }
    }

    Item {
        id: imageArea
        x: 1
        y: 1
        width: parent.width - 2
        height: 115

        Loader {
            anchors.fill: parent
            active: card.poster === ""
            sourceComponent: placeholder
        }
        NetworkImage {
            anchors.fill: parent
            visible: card.poster !== ""
            url: card.poster
            errorView: placeholder
        }
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.7) }
                GradientStop { position: 0.5; color: "transparent" }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.85) }
            }
        }

        StatusBadge {
            x: 10
            y: 10
            isLive: card.isLive
            timeText: card.event.timeText ?? ""
        }

        Rectangle {
            objectName: "feedCount"
            anchors.right: parent.right
            anchors.rightMargin: 10
            y: 10
            width: feedRow.implicitWidth + 12
            height: 22
            radius: 6
            color: Qt.rgba(0, 0, 0, 0.7)
            Row {
                id: feedRow
                anchors.centerIn: parent
                spacing: 3
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    font.family: "Material Icons"
                    font.pixelSize: 14
                    color: "white"
                    text: "play_arrow"
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    color: "white"
                    font.pixelSize: 11
                    font.bold: true
                    textFormat: Text.PlainText
                    text: String(card.event.streamCount ?? 0)
                }
            }
        }

        Row {
            objectName: "teams"
            visible: card.hasTeams
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 8
            spacing: 10
            TeamLogoBadge {
                name: card.hasTeams ? card.event.homeTeam.name : ""
                logoUrl: card.hasTeams ? card.event.homeTeam.logo : ""
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                color: "white"
                font.pixelSize: 12
                font.weight: Font.ExtraBold
                text: "VS"
            }
            TeamLogoBadge {
                name: card.hasTeams ? card.event.awayTeam.name : ""
                logoUrl: card.hasTeams ? card.event.awayTeam.logo : ""
            }
        }
    }

    Column {
        anchors.top: imageArea.bottom
        anchors.topMargin: 10
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 6

        Text {
            objectName: "eventTitle"
            width: parent.width
            color: AppTheme.textPrimary
            font.pixelSize: 14
            font.bold: true
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            maximumLineCount: 2
            text: card.event.displayTitle ?? ""
        }
        Item {
            width: parent.width
            height: leagueText.implicitHeight
            Text {
                id: leagueText
                objectName: "leagueText"
                anchors.left: parent.left
                anchors.right: sportText.left
                anchors.rightMargin: 8
                color: AppTheme.textSecondary
                font.pixelSize: 11
                textFormat: Text.PlainText
                elide: Text.ElideRight
                text: card.event.leagueName ?? card.sportCaps
            }
            Text {
                id: sportText
                anchors.right: parent.right
                color: AppTheme.primary
                font.pixelSize: 11
                font.bold: true
                textFormat: Text.PlainText
                text: card.sportCaps
            }
        }
    }

    AppTapHandler {
        onTapped: card.tapped()
    }
}
