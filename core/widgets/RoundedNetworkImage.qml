import QtQuick
import Zentaphor

// A network picture clipped to rounded corners; an empty or failing address shows a surface block with an icon.
Item {
    id: root

    property string url
    property real radius: 0
    property int decodeWidth: 0
    property string fallbackIcon: "movie"
    property int fallbackIconSize: 32
    property real fallbackIconOffset: 0
    property color fallbackColor: AppTheme.surfaceElevated
    property color fallbackIconColor: AppTheme.textSecondary
    readonly property bool failed: image.status === Image.Error

    NetworkImage {
        id: image
        objectName: "picture"
        anchors.fill: parent
        // With rounded corners the picture's texture is drawn by the rounded picture below instead.
        visible: root.radius <= 0
        url: root.url
        decodeWidth: root.decodeWidth
    }

    RoundedPicture {
        objectName: "roundedPicture"
        anchors.fill: parent
        visible: root.radius > 0 && image.status === Image.Ready
        opacity: image.image.opacity
        radius: root.radius
        source: image.image
    }

    Rectangle {
        objectName: "pictureFallback"
        anchors.fill: parent
        visible: root.failed
        radius: root.radius
        color: root.fallbackColor

        Text {
            anchors.centerIn: parent
            anchors.verticalCenterOffset: root.fallbackIconOffset
            visible: root.fallbackIcon !== ""
            font.family: "Material Icons"
            font.pixelSize: root.fallbackIconSize
            color: root.fallbackIconColor
            text: root.fallbackIcon
        }
    }
}
