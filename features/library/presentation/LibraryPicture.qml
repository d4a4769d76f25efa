import QtQuick
import Zentaphor

// A picture of the library views: nothing while it loads; with no address or a failed load, a box in the
// elevated-surface colour with an icon (none when `fallbackIcon` is empty).
Item {
    id: root
    property string url
    property string fallbackIcon: "movie"
    property int fallbackIconSize: 28
    property int decodeWidth: 0
    readonly property bool failed: image.status === Image.Error

    NetworkImage {
        id: image
        objectName: "picture"
        anchors.fill: parent
        url: root.url
        decodeWidth: root.decodeWidth
    }

    Rectangle {
        objectName: "pictureFallback"
        anchors.fill: parent
        visible: root.failed
        color: AppTheme.surfaceElevated
        Text {
            anchors.centerIn: parent
            visible: root.fallbackIcon !== ""
            font.family: "Material Icons"
            font.pixelSize: root.fallbackIconSize
            color: AppTheme.textSecondary
            text: root.fallbackIcon
        }
    }
}
