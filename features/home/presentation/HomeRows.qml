pragma ComponentBehavior: Bound

import QtQuick
import Zentaphor

// The catalogue rows of a home layout, one a row of the face's `rows`: on a desktop rows with arrow buttons, else
// HomeCarouselRow. A shown row is the metrics' `rowGap` above the next. `tileSelected` tells the select of a
// television tile.
Column {
    id: rows

    required property HomeFace face
    required property HomeMetrics metrics

    signal tileSelected(string row, int index)

    Repeater {
        model: rows.face ? rows.face.rows : null
        delegate: rows.metrics.desktop ? desktopRow : carouselRow
    }

    Component {
        id: desktopRow
        DesktopMediaCarouselSection {
            required property string key
            required property int index
            required title
            required items
            objectName: "row_" + key
            width: rows.width
            visible: items ? items.count > 0 : false
            sideInset: rows.metrics.sideInset
            bottomSpace: rows.face && index < rows.face.rows.count - 1 ? rows.metrics.rowGap : 0
        }
    }

    Component {
        id: carouselRow
        HomeCarouselRow {
            id: row
            required property int index
            width: rows.width
            metrics: rows.metrics
            last: rows.face !== null && index === rows.face.rows.count - 1
            onTileSelected: (index) => rows.tileSelected(row.key, index)
        }
    }
}
