import QtQuick
import Zentaphor

// A skeleton block: a lighter band sweeps left to right once per cycle of the page's shimmer animation.
Rectangle {
    id: box
    objectName: "_ShimmerBox"

    property ShimmerAnimation animation: null

    // The band's stops and colour come from the page's one clock, worked out once per tick for all its boxes.
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: box.animation ? box.animation.trail : 0; color: AppTheme.surfaceElevated }
        GradientStop {
            position: box.animation ? box.animation.middle : 0
            color: box.animation ? box.animation.band : Qt.rgba(AppTheme.surfaceContainer.r, AppTheme.surfaceContainer.g, AppTheme.surfaceContainer.b, 0.8)
        }
        GradientStop { position: box.animation ? box.animation.lead : 0.3; color: AppTheme.surfaceElevated }
    }
}
