pragma ComponentBehavior: Bound

import QtQuick
import Zentaphor

// The person page while the person loads: the pinned bar with the route's name, where the layout has one, over
// the layout's skeleton: the picture's box and the bars beside it (its children, which sweep with `shimmer`),
// and under them what the layout puts `below`. On a television, a holder that takes the focus at once.
Item {
    id: loading

    required property PersonDetailsFace face
    required property PersonMetrics metrics
    property string title
    readonly property alias shimmer: shimmer
    default property alias skeleton: skeleton.data
    property alias below: skeletonColumn.data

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

    Column {
        id: skeletonColumn
        x: loading.metrics.sidePadding
        y: loading.metrics.barHeight + loading.metrics.contentTop + loading.metrics.skeletonTop
        spacing: loading.metrics.headSpacing
        Row {
            id: skeleton
            objectName: "skeleton"
            spacing: loading.metrics.identitySpacing
        }
    }

    PersonAppBar {
        visible: loading.metrics.barHeight > 0
        metrics: loading.metrics
        title: loading.title
    }
}
