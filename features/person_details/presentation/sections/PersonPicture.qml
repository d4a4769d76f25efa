pragma ComponentBehavior: Bound

import QtQuick
import Qt5Compat.GraphicalEffects
import Zentaphor

// The person's picture in the head, in the layout's size, over a drop shadow where the layout has one.
Item {
    id: picture

    required property PersonDetailsFace face
    required property PersonMetrics metrics

    width: metrics.picture.width
    height: metrics.picture.height

    Rectangle {
        id: shadowShape
        anchors.fill: parent
        radius: picture.metrics.pictureRadius
        color: "black"
        visible: false
    }
    Repeater {
        model: picture.metrics.pictureShadow ? 1 : 0
        delegate: DropShadow {
            anchors.fill: parent
            source: shadowShape
            color: Qt.rgba(0, 0, 0, 0.6)
            radius: 20
            samples: 41
            verticalOffset: 8
        }
    }
    PersonProfilePicture {
        anchors.fill: parent
        radius: picture.metrics.pictureRadius
        television: picture.metrics.television
        url: picture.face ? picture.face.profileUrl : ""
    }
}
