import QtQuick
import Zentaphor

// A section of the title page's head: what it shows comes from the face, its sizes and colours from the layout's
// metrics; its placeholder shimmers with `animation` (plain blocks without one).
Column {
    required property MediaDetailsFace face
    required property DetailsMetrics metrics
    property ShimmerAnimation animation: null
}
