import QtQuick
import Zentaphor

// A hero page's full-bleed picture: drawn straight, with no mask (the hero has no rounded corners, and a masked
// picture keeps its page's subtree on an effect's source for every frame of a slide); a surface block, with
// `fallbackIcon` when one is given, where the address is empty or the picture fails.
Item {
    id: root
    objectName: "heroPicture"

    property string url
    property string fallbackIcon: ""
    property int fallbackIconSize: 32

    NetworkImage {
        id: picture
        objectName: "picture"
        anchors.fill: parent
        url: root.url
    }

    Rectangle {
        objectName: "pictureFallback"
        anchors.fill: parent
        visible: picture.status === Image.Error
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
