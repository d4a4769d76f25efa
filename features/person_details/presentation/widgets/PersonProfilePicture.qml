import QtQuick
import Zentaphor

// The person's picture with rounded corners; without an address, or when it fails, a box with a person icon.
Item {
    id: picture
    objectName: "personProfilePicture"

    property string url
    property real radius: 16
    property bool television: false
    readonly property bool showsIcon: url === "" || image.failed

    RoundedNetworkImage {
        id: image
        anchors.fill: parent
        radius: picture.radius
        url: picture.url
        fallbackIcon: ""
    }

    Rectangle {
        objectName: "personIconBox"
        anchors.fill: parent
        radius: picture.radius
        visible: picture.showsIcon
        color: picture.television ? Qt.rgba(1, 1, 1, 0.08) : AppTheme.surfaceElevated
        Text {
            anchors.centerIn: parent
            font.family: "Material Icons"
            font.pixelSize: Math.min(picture.width, picture.height) * 0.4
            color: picture.television ? Qt.rgba(1, 1, 1, 0.5) : AppTheme.textSecondary
            text: "person"
        }
    }
}
