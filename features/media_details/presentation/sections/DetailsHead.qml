pragma ComponentBehavior: Bound

import QtQuick
import Zentaphor

// The head of the title page: the poster where the layout shows one, beside the facts column: the title, the fact
// line, the genres and the overview, each with its placeholder while the title is unknown, and the watch buttons
// where the layout has them. A value of the page is one section here; the layout's metrics size it.
Row {
    id: head

    required property MediaDetailsFace face
    required property DetailsMetrics metrics
    property ShimmerAnimation animation: null
    property MediaDetailsActions pageActions: null

    spacing: metrics.headSpacing

    DetailsPoster {
        id: poster
        visible: head.metrics.poster
        face: head.face
        metrics: head.metrics
        animation: head.animation
    }

    Column {
        id: facts
        width: head.width - (poster.visible ? poster.width + head.spacing : 0)
        spacing: head.metrics.factsSpacing
        topPadding: head.metrics.factsTopPadding
        anchors.verticalCenter: head.metrics.factsCentred ? parent.verticalCenter : undefined

        DetailsTitle { width: facts.width; face: head.face; metrics: head.metrics; animation: head.animation }
        DetailsFactLine { face: head.face; metrics: head.metrics; animation: head.animation }
        // The watch buttons made only where the layout has them (at most one of the two places).
        Repeater {
            model: head.metrics.buttonsAfter === "facts" ? 1 : 0
            delegate: DetailsWatchButtons {
                width: facts.width
                face: head.face
                metrics: head.metrics
                pageActions: head.pageActions
            }
        }
        DetailsGenres { width: facts.width; face: head.face; metrics: head.metrics; animation: head.animation }
        Text {
            visible: head.metrics.overviewHeading !== ""
            text: head.metrics.overviewHeading
            color: AppTheme.textPrimary
            font.pixelSize: 17
            font.bold: true
        }
        DetailsOverview { width: facts.width; face: head.face; metrics: head.metrics; animation: head.animation }
        // The watch buttons made only where the layout has them (at most one of the two places).
        Repeater {
            model: head.metrics.buttonsAfter === "overview" ? 1 : 0
            delegate: DetailsWatchButtons {
                width: facts.width
                face: head.face
                metrics: head.metrics
                pageActions: head.pageActions
            }
        }
        Item { width: 1; height: head.metrics.headBottomSpace }
    }
}
