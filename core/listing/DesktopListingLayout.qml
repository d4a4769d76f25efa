import QtQuick
import Zentaphor

// The desktop layout of a catalogue listing: as many columns of at most 180 as fit, and the bar's title always
// shown.
MediaListingLayout {
    objectName: "desktopListing"
    desktop: true
    metrics: ListingMetrics {
        headerExpanded: 400
        heroTopShade: 0.4
        heroLeft: 42
        heroRight: 300
        heroBottom: 28
        badgeSize: 12
        heroTitleSize: 42
        heroTitleWeight: Font.Black
        overviewSize: 15
        switchHeight: 72
        tabLabelSize: 14
        countSuffix: " Titles Available"
        countSize: 14
        sidePadding: 42
        rowSpacing: 24
        columnSpacing: 24
        aspectRatio: 0.52
        skeletonCells: 12
        firstBar: Qt.size(90, 13)
        secondBar: Qt.size(50, 10)
        bottomSpace: 100
        emptyIconSize: 64
        emptyTextSize: 16
        emptyTextWeight: Font.DemiBold
        errorTextSize: 15
    }
}
