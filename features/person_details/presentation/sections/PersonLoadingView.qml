pragma ComponentBehavior: Bound

import QtQuick
import Zentaphor

// The person page while the person loads: the pinned bar with the route's name, where the layout has one, over
// the layout's skeleton (its children, which sweep with `shimmer`); on a television, a holder that takes the
// focus at once.
Item {
    id: loading

    required property PersonDetailsFace face
    required property PersonMetrics metrics
    property string title
    readonly property alias shimmer: shimmer

    objectName: metrics.television ? "loadingFocusHolder" : "loadingView"
    anchors.fill: parent
    visible: face !== null && face.status === LoadStatus.Loading
    DpadFocus.focusable: metrics.television
    DpadFocus.autoFocus: metrics.television
    onVisibleChanged: if (visible && metrics.television) focusLater.restart()
    Timer {
        id: focusLater
        interval: 0
        onTriggered: loading.DpadFocus.requestFocus()
    }

    ShimmerAnimation {
        id: shimmer
        running: loading.visible && !loading.metrics.television
    }

    PersonAppBar {
        visible: loading.metrics.barHeight > 0
        metrics: loading.metrics
        title: loading.title
    }
}
