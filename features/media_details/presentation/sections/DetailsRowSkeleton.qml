pragma ComponentBehavior: Bound

import QtQuick
import Zentaphor

// A row still loading, in the frame of its row: the heading (its text, or bars where the layout draws them), then
// a row of cells of shimmering bars that does not scroll.
Column {
    id: skeleton
    objectName: "shimmerRow"

    required property DetailsMetrics metrics
    required property DetailsRowMetrics spec
    property ShimmerAnimation animation: null

    spacing: metrics.rowGap
    leftPadding: metrics.rowInset
    topPadding: spec.topPadding
    bottomPadding: spec.bottomPadding

    Text {
        visible: skeleton.spec.headingBars.length === 0
        text: skeleton.spec.title
        textFormat: Text.PlainText
        color: skeleton.metrics.rowHeadingColor
        font.pixelSize: skeleton.metrics.rowHeadingSize
        font.weight: skeleton.metrics.rowHeadingWeight
    }
    DetailsBars {
        visible: skeleton.spec.headingBars.length > 0
        shapes: skeleton.spec.headingBars
        spacing: 16
        animation: skeleton.animation
    }
    Row {
        spacing: skeleton.spec.skeletonSpacing
        height: skeleton.spec.listHeight
        Repeater {
            model: skeleton.spec.cells
            delegate: Item {
                width: skeleton.spec.cellWidth > 0 ? skeleton.spec.cellWidth : bars.implicitWidth
                height: bars.implicitHeight
                DetailsBars {
                    id: bars
                    anchors.horizontalCenter: parent.horizontalCenter
                    vertical: true
                    centred: skeleton.spec.cellWidth > 0
                    spacing: skeleton.spec.cellSpacing
                    shapes: skeleton.spec.cellBars
                    animation: skeleton.animation
                }
            }
        }
    }
}
