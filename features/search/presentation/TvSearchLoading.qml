pragma ComponentBehavior: Bound

import QtQuick
import Zentaphor

// The television search's placeholder while a search runs: six still cells, a poster box and two bars each.
Grid {
    id: skeleton
    objectName: "searchLoading"
    topPadding: 8
    spacing: 24
    columns: size.columns

    readonly property TvSearchCellSize size: TvSearchCellSize { available: skeleton.width }

    Repeater {
        model: 6
        Column {
            width: skeleton.size.cellWidth
            height: skeleton.size.cellHeight
            spacing: 8
            Rectangle {
                width: parent.width
                height: parent.width * 3 / 2
                radius: 10
                color: Qt.rgba(1, 1, 1, 0.06)
            }
            Rectangle { width: Math.min(140, parent.width); height: 16; radius: 4; color: Qt.rgba(1, 1, 1, 0.06) }
            Rectangle { width: Math.min(80, parent.width); height: 14; radius: 4; color: Qt.rgba(1, 1, 1, 0.06) }
        }
    }
}
