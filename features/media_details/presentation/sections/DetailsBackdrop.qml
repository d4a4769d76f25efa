import QtQuick
import Zentaphor

// The backdrop behind the whole page (else the poster; the container colour while it fails) under a shade from
// the top and one from the left, as the layout's metrics set them.
Item {
    id: backdrop

    required property MediaDetailsFace face
    required property DetailsMetrics metrics

    Rectangle {
        anchors.fill: parent
        color: AppTheme.surfaceContainer
    }
    NetworkImage {
        objectName: "backdrop"
        anchors.fill: parent
        url: backdrop.face.pictureUrl
    }
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: Qt.alpha(AppTheme.background, backdrop.metrics.topShade) }
            GradientStop { position: backdrop.metrics.midStop; color: Qt.alpha(AppTheme.background, backdrop.metrics.midShade) }
            GradientStop { position: backdrop.metrics.solidStop; color: AppTheme.background }
        }
    }
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: AppTheme.background }
            GradientStop { position: 0.5; color: Qt.alpha(AppTheme.background, backdrop.metrics.sideShade) }
            GradientStop { position: backdrop.metrics.clearStop; color: "transparent" }
        }
    }
}
