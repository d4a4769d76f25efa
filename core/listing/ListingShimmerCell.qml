import QtQuick
import Zentaphor

// A listing's skeleton cell: a poster-sized box and two short bars, painted with the page's shimmer sweep.
Item {
    id: cell

    // The page's shimmer value, 0 to 1.
    property real shimmer: 0
    property size firstBar: Qt.size(75, 11)
    property size secondBar: Qt.size(45, 9)

    component ShimmerBox: Rectangle {
        id: box
        property real value: 0
        property color base: AppTheme.surfaceElevated
        property color highlight: Qt.alpha(AppTheme.surfaceContainer, 0.8)
        radius: 8
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: Math.max(0, Math.min(1, box.value - 0.3)); color: box.base }
            GradientStop { position: Math.max(0, Math.min(1, box.value)); color: box.highlight }
            GradientStop { position: Math.max(0, Math.min(1, box.value + 0.3)); color: box.base }
        }
    }

    ShimmerBox {
        value: cell.shimmer
        objectName: "shimmerPoster"
        width: parent.width
        height: Math.max(0, parent.height - 8 - cell.firstBar.height - 6 - cell.secondBar.height)
        radius: 16
    }
    ShimmerBox {
        value: cell.shimmer
        y: parent.height - cell.secondBar.height - 6 - cell.firstBar.height
        width: cell.firstBar.width
        height: cell.firstBar.height
        radius: 4
    }
    ShimmerBox {
        value: cell.shimmer
        y: parent.height - cell.secondBar.height
        width: cell.secondBar.width
        height: cell.secondBar.height
        radius: 4
    }
}
