import QtQuick
import Zentaphor

// "Watch Now" and the watchlist button, whose label and bookmark follow the face's flag.
Row {
    id: section

    required property MediaDetailsFace face
    required property DetailsMetrics metrics
    property MediaDetailsActions pageActions: null

    spacing: metrics.buttonSpacing
    topPadding: metrics.buttonsTopPadding

    FilledButton {
        objectName: "watchNowButton"
        width: section.metrics.stretchButtons ? section.width - watchlistButton.width - section.spacing : implicitWidth
        text: "Watch Now"
        leftPadding: section.metrics.buttonPadding
        onClicked: section.pageActions.watchNow()
        Text {
            x: section.metrics.buttonIconX
            anchors.verticalCenter: parent.verticalCenter
            font.family: "Material Icons"
            font.pixelSize: 22
            color: AppTheme.onPrimary
            text: "play_arrow"
        }
    }
    OutlinedButton {
        id: watchlistButton
        objectName: "watchlistButton"
        readonly property bool inList: section.face.inWatchlist
        text: inList ? "In Watchlist" : section.metrics.watchlistLabel
        leftPadding: section.metrics.buttonPadding
        labelColor: inList ? AppTheme.primary : section.metrics.watchlistColor
        borderColor: inList ? section.metrics.watchlistListedBorder : section.metrics.watchlistBorder
        onClicked: section.face.toggleWatchlist()
        Text {
            x: section.metrics.buttonIconX
            anchors.verticalCenter: parent.verticalCenter
            font.family: "Material Icons"
            font.pixelSize: section.metrics.watchlistIconSize
            color: watchlistButton.labelColor
            text: watchlistButton.inList ? "bookmark" : "bookmark_border"
        }
    }
}
