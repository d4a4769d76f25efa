import QtQuick
import Zentaphor

// Loading, error, the empty views and the filtered-empty text of a watchlist layout.
Item {
    id: bodies
    required property WatchlistView view
    property string emptyMessage
    property int emptyIconSize: 44
    property color messageColor: AppTheme.textSecondary
    CircularIndicatorLoading {
        anchors.centerIn: parent
        visible: bodies.view.status === LoadStatus.Loading
    }
    Text {
        objectName: "watchlistError"
        anchors.centerIn: parent
        visible: bodies.view.status === LoadStatus.Error
        textFormat: Text.PlainText
        color: bodies.messageColor
        font.pixelSize: 15
        text: bodies.view.face ? bodies.view.face.errorMessage : ""
    }
    EmptyWatchlist {
        objectName: "emptyWatchlist"
        anchors.centerIn: parent
        visible: bodies.view.status === LoadStatus.Loaded && bodies.view.total === 0
        message: bodies.emptyMessage
        iconSize: bodies.emptyIconSize
    }
    Text {
        objectName: "noneOfFilter"
        anchors.centerIn: parent
        visible: bodies.view.hasItems && bodies.view.filtered.count === 0
        textFormat: Text.PlainText
        color: bodies.messageColor
        font.pixelSize: 15
        text: LibraryLabels.noneOfFilter(bodies.view._selectedFilter, " found.")
    }
}
