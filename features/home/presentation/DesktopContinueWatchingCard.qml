import QtQuick
import Qt5Compat.GraphicalEffects
import Zentaphor

// The desktop continue-watching card: 360 wide (given by the row); hovering draws the accent border, a shadow
// and scales it to 1.03; a click opens the source chooser.
Item {
    id: root
    objectName: "_DesktopContinueWatchingCard"

    property mediaListModel item
    readonly property bool hovered: hover.hovered

    width: 360
    scale: hovered ? 1.03 : 1.0
    Behavior on scale {
        NumberAnimation { duration: 200; easing.type: Easing.OutCubic }
    }

    RectangularGlow {
        anchors.fill: view
        glowRadius: 14
        spread: 0.1
        cornerRadius: 14 + glowRadius
        color: Qt.rgba(0, 0, 0, 0.55)
        opacity: root.hovered ? 1 : 0
        Behavior on opacity {
            NumberAnimation { duration: 200 }
        }
    }

    ContinueWatchingCardView {
        id: view
        anchors.fill: parent
        item: root.item
        cornerRadius: 14
        pictureRadius: 11
        progressHeight: 3.5
        highlighted: root.hovered
    }

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }

    AppTapHandler {
        onTapped: view.openSourceChooser()
    }
}
