import QtQuick
import Zentaphor

// The mobile layout of a catalogue listing: three columns, and the bar's title once the page scrolls past 240.
MediaListingLayout {
    objectName: "mobileListing"
    desktop: false
    metrics: ListingMetrics {
        headerExpanded: 340
        heroTopShade: 0.6
        heroLeft: 18
        heroRight: 18
        heroBottom: 16
        badgeSize: 11
        heroTitleSize: 22
        heroTitleWeight: Font.ExtraBold
        overviewSize: 12
        switchHeight: 56
        tabLabelSize: 13
        countSuffix: " Titles"
        countSize: 13
        sidePadding: 16
        rowSpacing: 14
        columnSpacing: 10
        aspectRatio: 0.5
        skeletonCells: 9
        firstBar: Qt.size(75, 11)
        secondBar: Qt.size(45, 9)
        bottomSpace: 60
        emptyIconSize: 56
        emptyTextSize: 14
        emptyTextWeight: Font.Medium
        errorTextSize: 14
    }
}
