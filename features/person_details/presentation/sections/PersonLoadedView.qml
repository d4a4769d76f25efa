pragma ComponentBehavior: Bound

import QtQuick
import Zentaphor

// The person page once the person is read: the pinned bar with the person's name, where the layout has one, over
// the filmography grid, whose header is the person's head.
Item {
    id: loaded

    required property PersonDetailsView view
    required property PersonMetrics metrics
    readonly property alias grid: grid

    // The television biography card took the focus.
    signal biographyFocused()

    objectName: "loadedView"
    anchors.fill: parent
    visible: view.status === LoadStatus.Loaded

    PersonAppBar {
        visible: loaded.metrics.barHeight > 0
        metrics: loaded.metrics
        title: loaded.view.face ? loaded.view.face.name : ""
    }
    PersonCreditsGrid {
        id: grid
        y: loaded.metrics.barHeight
        height: loaded.height - loaded.metrics.barHeight
        view: loaded.view
        metrics: loaded.metrics
        onBiographyFocused: loaded.biographyFocused()
    }
}
