import QtQuick
import Zentaphor

// One history title as a row: poster on the left, then the title with a close mark, a rating-and-label line
// and the overview. The mobile tile (`hoverable` false) and the desktop card (true, accent border on hover).
// `row` is a row of LibraryFace.history.
Rectangle {
    id: card
    property var row: ({})
    property bool hoverable: false
    property real posterWidth: 52
    property real posterHeight: 76
    // The poster falls back to the backdrop (desktop) or not (mobile).
    property bool backdropFallback: false
    property string label
    property int overviewLines: 2
    property bool showRemove: true
    readonly property bool hovered: hover.hovered
    signal opened()
    signal removed()

    implicitHeight: posterHeight + 20
    radius: 14
    color: hoverable && hovered ? Qt.rgba(AppTheme.surfaceContainer.r, AppTheme.surfaceContainer.g,
                                          AppTheme.surfaceContainer.b, 0.95)
                                : AppTheme.surfaceContainer
    border.width: hoverable && hovered ? 1.5 : 1
    border.color: hoverable && hovered ? AppTheme.primary
                                       : Qt.rgba(AppTheme.outline.r, AppTheme.outline.g, AppTheme.outline.b, 0.35)
    Behavior on border.width { NumberAnimation { duration: 200 } }

    HoverHandler {
        id: hover
        enabled: card.hoverable
        cursorShape: Qt.PointingHandCursor
    }
    AppTapHandler { onTapped: card.opened() }

    RoundedNetworkImage {
        id: poster
        objectName: "historyPoster"
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        width: card.posterWidth
        height: Math.min(card.posterHeight, card.height - 12)
        url: (card.row || {}).posterUrl || (card.backdropFallback ? (card.row || {}).backdropUrl || "" : "")
        fallbackIcon: "movie_filter"
        fallbackIconSize: 22
        decodeWidth: 160
    }

    Column {
        anchors.left: poster.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        Item {
            width: parent.width
            height: 24
            Text {
                objectName: "historyTitle"
                anchors.left: parent.left
                anchors.right: close.left
                anchors.verticalCenter: parent.verticalCenter
                elide: Text.ElideRight
                textFormat: Text.PlainText
                color: AppTheme.textPrimary
                font.pixelSize: 15
                font.weight: Font.DemiBold
                text: LibraryLabels.titleOrUntitled((card.row || {}).title || "")
            }
            LibraryIconButton {
                id: close
                objectName: "historyRemove"
                visible: card.showRemove
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: card.showRemove ? 24 : 0
                height: 24
                glyph: "close"
                glyphSize: 16
                glyphColor: AppTheme.textSecondary
                onClicked: card.removed()
            }
        }
        Row {
            spacing: 4
            readonly property string ratingShown: LibraryLabels.ratingText((card.row || {}).voteAverage || 0,
                                                                            (card.row || {}).rating || "", false)
            Text {
                visible: parent.ratingShown !== ""
                font.family: "Material Icons"
                font.pixelSize: 13
                color: "#FFC107"
                text: "star"
            }
            Text {
                objectName: "historyRating"
                visible: parent.ratingShown !== ""
                textFormat: Text.PlainText
                color: AppTheme.textPrimary
                font.pixelSize: 12
                text: parent.ratingShown + " •"
            }
            Text {
                objectName: "historyLabel"
                textFormat: Text.PlainText
                color: AppTheme.textSecondary
                font.pixelSize: 12
                text: card.label
            }
        }
        Text {
            objectName: "historyOverview"
            width: parent.width
            maximumLineCount: card.overviewLines
            wrapMode: Text.WordWrap
            elide: Text.ElideRight
            textFormat: Text.PlainText
            color: AppTheme.textSecondary
            font.pixelSize: 12
            text: LibraryLabels.overviewOrPlaceholder(PreviewText.of((card.row || {}).overview || ""))
        }
    }
}
