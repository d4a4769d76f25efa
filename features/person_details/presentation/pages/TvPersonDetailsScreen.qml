import QtQuick
import Zentaphor

// The person page on a television, under the television header: the picture, the name and the stacked
// fact badges, the biography in a focusable card (it takes the focus once the person is loaded, opens and
// closes on select, and brings the page back to the top when focused), the Known For row and the grid of
// focusable posters, and the filter chips in their own D-pad region.
PersonDetailsView {
    id: layout
    objectName: "TvPersonDetailsScreen"
    required face
    readonly property alias grid: loaded.grid

    metrics: PersonMetrics {
        television: true
        sidePadding: 48
        contentTop: 72
        barHeight: 0
        errorInset: 96
        errorWidth: 640
        errorSize: 18
        errorColor: Qt.rgba(1, 1, 1, 0.7)
        columns: 6
        columnSpacing: 16
        rowSpacing: 22
        aspectRatio: 0.48
        cacheBuffer: 1200
        footer: 60
        clip: false
        bounds: Flickable.StopAtBounds
        headTop: 24
        headBottom: 24
        headSpacing: 28
        picture: Qt.size(120, 175)
        pictureRadius: 14
        identitySpacing: 24
        nameSize: 34
        nameLines: 1
        nameBottom: 6
        detailsSpacing: 6
        textColor: "white"
        factSpacing: 6
        biographyHeadingSize: 20
        biographySize: 16
        biographyLineHeight: 1.3
        biographyLines: 3
        biographyColor: Qt.rgba(1, 1, 1, 0.75)
        toggleSize: 15
        knownForSpacing: 12
        knownForTitleSize: 22
        knownForTitleWeight: Font.ExtraBold
        knownForHeight: 260
        knownForTileSpacing: 16
        knownForTileWidth: 140
        knownForClip: false
        chipSpacing: 12
    }

    // Back to the top of the page, once the current frame is done; a page at its top stays still.
    function scrollToTop() {
        toTopLater.restart()
    }
    Timer {
        id: toTopLater
        interval: 0
        onTriggered: {
            toTop.stop()
            if (Math.abs(layout.grid.contentY - (layout.grid.originY - layout.grid.topMargin)) < 0.5)
                return
            toTop.from = layout.grid.contentY
            toTop.to = layout.grid.originY - layout.grid.topMargin
            toTop.start()
        }
    }
    NumberAnimation {
        id: toTop
        target: layout.grid
        property: "contentY"
        duration: 200
        easing.type: Easing.OutCubic
    }

    // Still boxes.
    PersonLoadingView {
        id: loading
        face: layout.face
        metrics: layout.metrics
        readonly property color boxColor: Qt.alpha(AppTheme.surfaceContainer, 0.5)

        Rectangle { width: 120; height: 175; radius: 14; color: loading.boxColor }
        Column {
            spacing: 12
            topPadding: 12
            Rectangle { width: 220; height: 28; radius: 6; color: loading.boxColor }
            Rectangle { width: 160; height: 18; radius: 6; color: loading.boxColor }
            Rectangle { width: 140; height: 18; radius: 6; color: loading.boxColor }
        }
        below: Column {
            width: layout.grid.usableWidth
            spacing: 12
            Rectangle { width: 120; height: 18; radius: 4; color: loading.boxColor }
            Rectangle { width: parent.width; height: 14; radius: 4; color: loading.boxColor }
            Rectangle { width: Math.min(450, parent.width); height: 14; radius: 4; color: loading.boxColor }
        }
    }

    PersonErrorView { face: layout.face; metrics: layout.metrics }

    PersonLoadedView {
        id: loaded
        view: layout
        metrics: layout.metrics
        onBiographyFocused: layout.scrollToTop()
    }

    TvHeaderWidget {
        width: parent.width
        selectedIndex: -1
    }
}
