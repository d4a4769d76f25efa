pragma ComponentBehavior: Bound

import QtQuick
import Zentaphor

// The mobile home skeleton: a header block, a pinned row of chip blocks, then a continue-watching and a
// poster row of blocks, all sweeping with the page's one shimmer animation. It does not scroll.
Item {
    id: skeleton
    objectName: "_HomeLoadingShimmer"

    property ShimmerAnimation animation: null

    clip: true

    ShimmerBox {
        objectName: "headerBlock"
        width: skeleton.width
        height: 390
        radius: 0
        animation: skeleton.animation
    }

    // The chip row (six blocks, not scrolling).
    Rectangle {
        objectName: "_ShimmerCategoryHeaderDelegate"
        y: 390
        width: skeleton.width
        height: 48
        color: AppTheme.background

        Row {
            x: 18
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            Repeater {
                model: [70, 90, 90, 90, 90, 90]
                delegate: ShimmerBox {
                    required property real modelData
                    width: modelData
                    height: 38
                    radius: 14
                    animation: skeleton.animation
                }
            }
        }
    }

    Column {
        x: 18
        y: 390 + 48 + 16
        width: skeleton.width - 36

        Heading { width: parent.width; animation: skeleton.animation }
        Item { width: 1; height: 12 }
        Row {
            height: 165
            spacing: 14
            Repeater {
                model: 3
                delegate: ShimmerBox { width: 230; height: 165; radius: 14; animation: skeleton.animation }
            }
        }
        Item { width: 1; height: 28 }
        Heading { width: parent.width; animation: skeleton.animation }
        Item { width: 1; height: 12 }
        Row {
            height: 260
            spacing: 14
            Repeater {
                model: 4
                delegate: Column {
                    ShimmerBox { width: 140; height: 205; radius: 16; animation: skeleton.animation }
                    Item { width: 1; height: 8 }
                    ShimmerBox { width: 100; height: 12; radius: 8; animation: skeleton.animation }
                    Item { width: 1; height: 4 }
                    ShimmerBox { width: 60; height: 10; radius: 8; animation: skeleton.animation }
                }
            }
        }
        Item { width: 1; height: 100 }
    }

    // A section heading: the title's block and, at the end, the "See All" block.
    component Heading: Item {
        id: heading
        property ShimmerAnimation animation: null
        height: 18
        ShimmerBox { width: 140; height: 18; radius: 8; animation: heading.animation }
        ShimmerBox {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 50
            height: 14
            radius: 8
            animation: heading.animation
        }
    }
}
