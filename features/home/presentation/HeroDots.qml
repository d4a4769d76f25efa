pragma ComponentBehavior: Bound

import QtQuick
import Zentaphor

// The page dots of a hero slider: the current one wide and in the accent colour.
Row {
    id: dots

    property int count: 0
    property int currentIndex: 0
    property real dotWidth: 8
    property real currentWidth: 32
    property real dotHeight: 6

    spacing: 6

    Repeater {
        model: dots.count
        Rectangle {
            required property int index
            height: dots.dotHeight
            radius: height / 2
            width: index === dots.currentIndex ? dots.currentWidth : dots.dotWidth
            color: index === dots.currentIndex ? AppTheme.primary : AppTheme.outline
            Behavior on width {
                NumberAnimation { duration: 250; easing.type: Easing.OutCubic }
            }
            Behavior on color {
                ColorAnimation { duration: 250 }
            }
        }
    }
}
