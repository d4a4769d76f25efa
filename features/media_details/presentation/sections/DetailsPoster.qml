import QtQuick
import Zentaphor

// The poster of the head over its shadow; a shimmer in its place while it has no address, where the layout
// shows one.
Item {
    id: section

    required property MediaDetailsFace face
    required property DetailsMetrics metrics
    property ShimmerAnimation animation: null

    width: metrics.posterSize.width
    height: metrics.posterSize.height

    Rectangle {
        x: section.metrics.posterShadow.x
        y: section.metrics.posterShadow.y
        width: section.width + section.metrics.posterShadow.width
        height: section.height + section.metrics.posterShadow.height
        radius: section.metrics.posterShadowRadius
        color: section.metrics.posterShadowColor
    }
    RoundedNetworkImage {
        objectName: "poster"
        anchors.fill: parent
        visible: !section.metrics.posterShimmer || section.face.posterUrl !== ""
        radius: section.metrics.posterRadius
        url: section.face.posterUrl
        decodeWidth: section.metrics.posterDecodeWidth
        fallbackIcon: "movie"
        fallbackIconSize: section.metrics.posterIconSize
    }
    ShimmerBox {
        objectName: "posterShimmer"
        anchors.fill: parent
        visible: section.metrics.posterShimmer && section.face.posterUrl === ""
        radius: section.metrics.posterRadius
        animation: section.animation
    }
}
