import QtQuick
import Zentaphor

// A skeleton block: a lighter band sweeps left to right once per cycle of the page's shimmer animation.
Rectangle {
    id: box
    objectName: "_ShimmerBox"

    property ShimmerAnimation animation: null
    readonly property real v: animation ? animation.value : 0

    function stop(at) {
        return Math.max(0, Math.min(1, at))
    }

    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: box.stop(box.v - 0.3); color: AppTheme.surfaceElevated }
        GradientStop { position: box.stop(box.v); color: Qt.rgba(AppTheme.surfaceContainer.r, AppTheme.surfaceContainer.g, AppTheme.surfaceContainer.b, 0.8) }
        GradientStop { position: box.stop(box.v + 0.3); color: AppTheme.surfaceElevated }
    }
}
