pragma ComponentBehavior: Bound

import QtQuick
import Zentaphor

// The rows of the title page, in order: the seasons (a series' only), the cast and the similar titles.
Column {
    id: rows

    required property MediaDetailsFace face
    required property DetailsMetrics metrics
    property ShimmerAnimation animation: null
    property MediaDetailsActions pageActions: null

    // A row's tile took the focus.
    signal rowFocused(Item row)
    // A row or skeleton appeared, went or changed its height.
    signal laidOut()

    // Marks the lazy rows whose top lies above `bottom` (in this column): a row makes its tiles from then on.
    function reach(bottom) {
        for (let i = 0; i < sections.count; ++i) {
            const section = sections.itemAt(i) as DetailsRowSection
            if (section && section.row.visible && !section.row.reached && section.y + section.row.y < bottom)
                section.row.reached = true
        }
    }

    onPositioningComplete: laidOut()

    Repeater {
        id: sections
        model: [rows.metrics.seasons, rows.metrics.cast, rows.metrics.similar]
        delegate: DetailsRowSection {
            required property DetailsRowMetrics modelData
            width: rows.width
            face: rows.face
            metrics: rows.metrics
            spec: modelData
            animation: rows.animation
            pageActions: rows.pageActions
            onRowFocused: (row) => rows.rowFocused(row)
            onPositioningComplete: rows.laidOut()
        }
    }
}
