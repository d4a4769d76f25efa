pragma ComponentBehavior: Bound

import QtQuick
import Zentaphor

// A row still loading: its heading, six shimmer tiles that do not scroll, then 40 of space.
Column {
    id: row
    objectName: "shimmerRow"

    property string heading
    property real rowHeight: 250
    // "cast", "season" or "similar".
    property string kind: "similar"
    property ShimmerAnimation animation

    spacing: 16

    Text {
        text: row.heading
        textFormat: Text.PlainText
        color: AppTheme.textPrimary
        font.pixelSize: 22
        font.weight: Font.ExtraBold
    }
    Row {
        spacing: 16
        height: row.rowHeight
        Repeater {
            model: 6
            delegate: Column {
                spacing: 8
                width: row.kind === "cast" ? 105 : row.kind === "season" ? 135 : 160
                ShimmerBox {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: row.kind === "cast" ? 84 : parent.width
                    height: row.kind === "cast" ? 84 : row.kind === "season" ? 180 : 235
                    radius: row.kind === "cast" ? 42 : 14
                    animation: row.animation
                }
                ShimmerBox {
                    visible: row.kind === "cast"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 70
                    height: 12
                    radius: 4
                    animation: row.animation
                }
            }
        }
    }
    Item { width: 1; height: 24 }
}
