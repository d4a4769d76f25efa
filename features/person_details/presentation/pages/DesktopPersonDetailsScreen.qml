import QtQuick
import Zentaphor

// The person page in a wide window: a large picture beside the name, the fact badges and the biography, the
// Known For row, and the filmography grid under its heading with the filter chips at the far end. The grid is
// the page's scroller, with everything above it as its header, so its tiles are made as they scroll in.
PersonDetailsView {
    id: layout
    objectName: "DesktopPersonDetailsScreen"
    required face
    readonly property alias grid: loaded.grid

    metrics: PersonMetrics {
        sidePadding: 40
        backX: 15
        backSize: 40
        hoverable: true
        barTitleX: 70
        barTitleSize: 20
        errorWidth: 520
        errorSize: 15
        tileMaximum: 180
        columnSpacing: 24
        rowSpacing: 24
        aspectRatio: 0.52
        cacheBuffer: 600
        footer: 120
        focusColor: AppTheme.primary
        headTop: 24
        headBottom: 20
        headSpacing: 40
        picture: Qt.size(200, 295)
        pictureRadius: 20
        pictureShadow: true
        identitySpacing: 32
        nameSize: 44
        nameWeight: Font.Black
        detailsSpacing: 18
        factWidth: 420
        factSpacing: 10
        biographyBeside: true
        biographyTap: "toggle"
        biographyHeadingSize: 20
        biographySize: 15
        biographyLineHeight: 1.3
        toggleSize: 14
        knownForSpacing: 14
        knownForTitleSize: 22
        knownForHeight: 290
        knownForTileSpacing: 16
        knownForTileWidth: 160
        filmographyHeading: true
        filtersHeight: 40
        chipSpacing: 10
        wideLabels: true
    }

    PersonLoadingView {
        id: loading
        face: layout.face; metrics: layout.metrics; title: layout.name

        ShimmerBox { animation: loading.shimmer; width: 200; height: 295; radius: 20 }
        Column {
            width: layout.grid.usableWidth - 232
            spacing: 16
            ShimmerBox { animation: loading.shimmer; width: 300; height: 40; radius: 8 }
            Row {
                spacing: 12
                ShimmerBox { animation: loading.shimmer; width: 140; height: 32; radius: 10 }
                ShimmerBox { animation: loading.shimmer; width: 160; height: 32; radius: 10 }
            }
            Item { width: 1; height: 8 }
            ShimmerBox { animation: loading.shimmer; width: parent.width; height: 16; radius: 4 }
            ShimmerBox { animation: loading.shimmer; width: parent.width; height: 16; radius: 4 }
            ShimmerBox { animation: loading.shimmer; width: Math.min(400, parent.width); height: 16; radius: 4 }
        }
    }

    PersonErrorView { face: layout.face; metrics: layout.metrics }

    PersonLoadedView { id: loaded; view: layout; metrics: layout.metrics }
}
