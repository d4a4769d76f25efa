import QtQuick
import Zentaphor

// The title ("Untitled" when it has none), or its placeholder while the loading title has no name yet.
DetailsHeadSection {
    id: section

    Text {
        objectName: "title"
        visible: !section.face.headPlaceholders
        width: section.width
        text: section.face.shownTitle
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        maximumLineCount: section.metrics.titleLines > 0 ? section.metrics.titleLines : undefined
        elide: Text.ElideRight
        color: section.metrics.titleColor
        font.pixelSize: section.metrics.titleSize
        font.weight: section.metrics.titleWeight
    }
    DetailsBars {
        objectName: section.animation ? "titleShimmer" : "titlePlaceholder"
        visible: section.face.headPlaceholders
        shapes: section.metrics.titleBars
        animation: section.animation
    }
}
