import QtQuick
import Zentaphor

// The overview (whole, or shortened without its blank lines), "No synopsis available for this title." without
// one; its placeholder while the title is unknown.
DetailsHeadSection {
    id: section

    Text {
        objectName: "overview"
        visible: !section.face.headPlaceholders
        width: Math.min(section.metrics.overviewWidth, section.width)
        text: section.metrics.overviewPreview ? section.face.overviewPreview : section.face.shownOverview
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        maximumLineCount: section.metrics.overviewLines > 0 ? section.metrics.overviewLines : undefined
        elide: Text.ElideRight
        color: section.metrics.overviewColor
        font.pixelSize: section.metrics.overviewSize
        lineHeight: section.metrics.overviewLineHeight
    }
    DetailsBars {
        visible: section.face.headPlaceholders
        shapes: section.metrics.overviewBars
        vertical: true
        spacing: 8
        room: section.width
        animation: section.animation
    }
}
