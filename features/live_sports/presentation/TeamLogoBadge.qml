import QtQuick
import Zentaphor

// A team's 24 px round badge: its logo, else (and when the logo fails) the first letter of its name, "?" for
// an empty name.
Rectangle {
    id: badge
    objectName: "_TeamLogoBadge"

    property string name
    property string logoUrl

    readonly property string initial: name.length > 0 ? name.charAt(0).toUpperCase() : "?"

    width: 24
    height: 24
    radius: 12
    color: AppTheme.surfaceElevated
    border.color: Qt.alpha("white", 0.6)
    border.width: 1
    clip: true

    NetworkImage {
        id: logo
        anchors.fill: parent
        anchors.margins: 2
        fillMode: Image.PreserveAspectFit
        url: badge.logoUrl
    }

    Text {
        objectName: "teamInitial"
        anchors.fill: logo
        visible: logo.status === Image.Error
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: AppTheme.textPrimary
        font.pixelSize: 11
        font.bold: true
        textFormat: Text.PlainText
        text: badge.initial
    }
}
