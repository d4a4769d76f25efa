import QtQuick
import Zentaphor

// A person among the results: round profile picture (through the picture cache), name, "Actor" badge, chevron.
Rectangle {
    id: card
    objectName: "_ActorSearchResultCard"

    property string name
    property string pictureUrl
    signal clicked()

    readonly property bool hasPicture: /^https?:\/\/[^\/?#]+/i.test(pictureUrl)

    implicitHeight: 84
    radius: 16
    color: AppTheme.surfaceContainer

    Item {
        id: avatar
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 60
        height: 60

        Rectangle {
            anchors.fill: parent
            radius: 30
            color: AppTheme.surfaceElevated
        }
        Text {
            objectName: "personIcon"
            anchors.centerIn: parent
            visible: !card.hasPicture
            font.family: "Material Icons"
            font.pixelSize: 30
            color: AppTheme.textSecondary
            text: "person"
        }
        NetworkImage {
            objectName: "personPicture"
            anchors.fill: parent
            visible: card.hasPicture
            url: card.hasPicture ? card.pictureUrl : ""
        }
        // Rounds the picture off: a ring in the card's colour over its corners.
        Rectangle {
            anchors.centerIn: parent
            width: parent.width + 24
            height: parent.height + 24
            radius: width / 2
            color: "transparent"
            border.width: 12
            border.color: card.color
        }
    }

    Column {
        anchors.left: avatar.right
        anchors.leftMargin: 14
        anchors.right: chevron.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6

        Text {
            objectName: "personName"
            width: parent.width
            font.pixelSize: 16
            font.weight: Font.Bold
            color: AppTheme.textPrimary
            elide: Text.ElideRight
            maximumLineCount: 1
            textFormat: Text.PlainText
            text: card.name !== "" ? card.name : "Unknown Actor"
        }
        Rectangle {
            width: actor.implicitWidth + 14
            height: 20
            radius: 6
            color: Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.18)
            Text {
                id: actor
                anchors.centerIn: parent
                font.pixelSize: 11
                font.weight: Font.DemiBold
                color: AppTheme.primary
                text: "Actor"
            }
        }
    }

    Text {
        id: chevron
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        font.family: "Material Icons"
        font.pixelSize: 24
        color: AppTheme.textSecondary
        text: "chevron_right"
    }

    AppTapHandler {
        onTapped: card.clicked()
    }
}
