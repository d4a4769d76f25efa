import QtQuick
import Qt5Compat.GraphicalEffects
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
    readonly property bool failed: image.status === Image.Error

    Item {
        id: content
        anchors.fill: parent
        visible: root.radius <= 0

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
                anchors.verticalCenterOffset: root.fallbackIconOffset
                visible: root.fallbackIcon !== ""
                font.family: "Material Icons"
                font.pixelSize: root.fallbackIconSize
                color: AppTheme.textSecondary
                text: root.fallbackIcon
            }
        }
    }

    Rectangle {
        id: mask
        anchors.fill: parent
        radius: root.radius
        visible: false
    }

    OpacityMask {
        anchors.fill: parent
        visible: root.radius > 0
        source: content
        maskSource: mask
    }
}
