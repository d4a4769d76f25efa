import QtQuick
import Zentaphor

// The pointer's handlers of a row's tile, laid over it: the hand cursor where the layout shows one, and the tap.
// Off on a television, where the focus toolkit takes the tile's clicks.
Item {
    id: handlers

    required property DetailsMetrics metrics

    signal tapped()

    enabled: !metrics.television

    HoverHandler {
        enabled: handlers.metrics.handCursor
        cursorShape: Qt.PointingHandCursor
    }
    AppTapHandler {
        onTapped: handlers.tapped()
    }
}
