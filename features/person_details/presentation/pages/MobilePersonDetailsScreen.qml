import QtQuick
import Zentaphor

// The person page in a narrow window: the picture beside the name and the stacked fact badges, the
// biography below (the whole block opens and closes it), the Known For row, the filter chips and a grid of
// three columns. The grid is the page's scroller, with everything above it as its header.
PersonDetailsView {
    id: layout
    objectName: "MobilePersonDetailsScreen"
    required face
    readonly property alias grid: loaded.grid

    metrics: PersonMetrics {
        sidePadding: 16
        skeletonTop: 16
        minimumWidth: 120
        backX: 12
        backSize: 38
        barTitleX: 62
        barTitleSize: 18
        errorSize: 14
        columns: 3
        columnSpacing: 10
        rowSpacing: 12
        aspectRatio: 0.5
        cacheBuffer: 400
        footer: 48
        headTop: 12
        headBottom: 16
        headSpacing: 24
        picture: Qt.size(110, 150)
        pictureRadius: 16
        identitySpacing: 16
        nameSize: 20
        nameBottom: 6
        detailsSpacing: 6
        factSpacing: 6
        biographyTap: "block"
        biographyHeadingSize: 18
        biographySize: 14
        biographyLineHeight: 1.25
        toggleSize: 13
        knownForSpacing: 12
        knownForTitleSize: 18
        knownForHeight: 230
        knownForTileSpacing: 12
        knownForTileWidth: 120
        knownForBounds: Flickable.DragAndOvershootBounds
        chipSpacing: 8
    }

    PersonLoadingView {
        id: loading
        face: layout.face; metrics: layout.metrics; title: layout.name

        ShimmerBox { animation: loading.shimmer; width: 110; height: 150; radius: 16 }
        Column {
            spacing: 12
            topPadding: 8
            ShimmerBox { animation: loading.shimmer; width: 140; height: 22; radius: 6 }
            ShimmerBox { animation: loading.shimmer; width: 100; height: 22; radius: 6 }
            ShimmerBox { animation: loading.shimmer; width: 120; height: 22; radius: 6 }
        }
    }

    PersonErrorView { face: layout.face; metrics: layout.metrics }

    PersonLoadedView { id: loaded; view: layout; metrics: layout.metrics }
}
