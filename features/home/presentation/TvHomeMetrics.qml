import QtQuick
import Zentaphor

// The sizes of the television home.
HomeMetrics {
    television: true
    sideInset: 36
    factsSpacing: 10
    pillHeight: 24
    pillRadius: 6
    pillPadding: 16
    pillSpacing: 4
    pillOpacity: 0.55
    starSize: 14
    ratingSize: 13
    typeLineSize: 14
    typeLineColor: Qt.rgba(1, 1, 1, 0.7)
    titleSize: 32
    titleWeight: Font.Black
    titleLines: 1
    titleColor: "white"
    factsGap: 8
    actionsGap: 16
    rowPrefix: "row_"
    headingSize: 20
    headingColor: "white"
    headingGap: 10
    tileWidth: 140
    tileSpacing: 16
    rowBounds: Flickable.StopAtBounds
}
