import QtQuick
import Zentaphor

// The backdrop behind the whole page (else the poster; the container colour while it fails) under a shade from
// the top and one from the left, as the layout's metrics set them.
// From `solidStop` down the top shade is the opaque background, so the layers under it are cut off there and a
// plain fill stands in for them; the container colour is drawn only while the picture does not cover it. Every
// frame draws the backdrop again (a software renderer pays for each full-window layer).
Item {
    id: backdrop

    required property MediaDetailsFace face
    required property DetailsMetrics metrics

    Item {
        id: shaded
        objectName: "backdropShaded"
        width: parent.width
        height: Math.min(parent.height, Math.ceil(parent.height * backdrop.metrics.solidStop))
        clip: true

        Rectangle {
            width: backdrop.width
            height: backdrop.height
            color: AppTheme.surfaceContainer
            visible: picture.status !== Image.Ready || picture.image.opacity < 1
        }
        NetworkImage {
            id: picture
            objectName: "backdrop"
            width: backdrop.width
            height: backdrop.height
            url: backdrop.face.pictureUrl
        }
        Rectangle {
            width: backdrop.width
            height: backdrop.height
            gradient: Gradient {
                GradientStop { position: 0.0; color: Qt.alpha(AppTheme.background, backdrop.metrics.topShade) }
                GradientStop { position: backdrop.metrics.midStop; color: Qt.alpha(AppTheme.background, backdrop.metrics.midShade) }
                GradientStop { position: backdrop.metrics.solidStop; color: AppTheme.background }
            }
        }
        Rectangle {
            width: backdrop.width
            height: backdrop.height
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0.0; color: AppTheme.background }
                GradientStop { position: 0.5; color: Qt.alpha(AppTheme.background, backdrop.metrics.sideShade) }
                GradientStop { position: backdrop.metrics.clearStop; color: "transparent" }
            }
        }
    }
    Rectangle {
        objectName: "backdropSolid"
        y: shaded.height
        width: parent.width
        height: parent.height - y
        color: AppTheme.background
    }
}
