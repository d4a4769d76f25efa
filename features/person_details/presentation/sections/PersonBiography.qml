import QtQuick
import Zentaphor

// The biography: its heading, the text (the preview, cut after the layout's lines, until opened) and the
// toggle. Opened and closed by the toggle or by the whole block, as the layout says; the television card
// does it itself.
Column {
    id: biography

    required property PersonDetailsFace face
    required property PersonMetrics metrics
    property bool expanded: false

    signal toggled()

    objectName: "biography"
    spacing: 8

    Text {
        objectName: "biographyHeading"
        textFormat: Text.PlainText
        color: biography.metrics.textColor
        font.pixelSize: biography.metrics.biographyHeadingSize
        font.weight: Font.Bold
        text: "Biography"
    }
    Text {
        objectName: "biographyText"
        width: parent.width
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        maximumLineCount: biography.expanded ? 100000 : biography.metrics.biographyLines
        elide: Text.ElideRight
        lineHeight: biography.metrics.biographyLineHeight
        color: biography.metrics.biographyColor
        font.pixelSize: biography.metrics.biographySize
        text: biography.face ? (biography.expanded ? biography.face.biography : biography.face.biographyPreview) : ""
    }
    Text {
        objectName: "biographyToggle"
        textFormat: Text.PlainText
        color: AppTheme.primary
        font.pixelSize: biography.metrics.toggleSize
        font.weight: Font.Bold
        text: biography.expanded ? "Show Less" : "Read More"
        HoverHandler {
            enabled: biography.metrics.biographyTap === "toggle"
            cursorShape: Qt.PointingHandCursor
        }
        MouseArea { // an item, so the press is its alone and the page's flick cannot steal it
            anchors.fill: parent
            enabled: biography.metrics.biographyTap === "toggle"
            preventStealing: true
            onClicked: biography.toggled()
        }
    }
    AppTapHandler {
        enabled: biography.metrics.biographyTap === "block"
        onTapped: biography.toggled()
    }
}
