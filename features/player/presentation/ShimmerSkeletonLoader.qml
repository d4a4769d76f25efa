pragma ComponentBehavior: Bound

import QtQuick
import Zentaphor

// The chooser's loading placeholder: boxes 70 high (radius 16, 10 apart) with a lighter diagonal band sweeping
// across every 1.5 s, running only while shown.
Column {
    id: loader
    objectName: "_ShimmerSkeletonLoader"

    property int rows: 2

    spacing: 10

    Repeater {
        model: loader.rows
        delegate: Rectangle {
            width: loader.width
            height: 70
            radius: 16
            color: AppTheme.surfaceElevated
            clip: true

            Rectangle {
                id: band
                width: parent.width * 0.4
                height: parent.height * 3
                y: -parent.height
                rotation: 20
                x: -width + sweep.progress * (parent.width + 2 * width)
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: "transparent" }
                    GradientStop { position: 0.5; color: Qt.rgba(1, 1, 1, 0.10) }
                    GradientStop { position: 1; color: "transparent" }
                }
            }
        }
    }

    QtObject {
        id: sweep
        property real progress: 0
    }

    NumberAnimation {
        target: sweep
        property: "progress"
        from: 0
        to: 1
        duration: 1500
        loops: Animation.Infinite
        running: loader.visible && loader.Window.window !== null && loader.Window.window.visible
    }
}
