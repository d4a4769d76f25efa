pragma ComponentBehavior: Bound
import QtQuick
import Zentaphor

// The watch history on a desktop: a grid of wide cards under a heading with the back and clear buttons.
WatchHistoryView {
    id: desktop
    objectName: "_DesktopWatchHistoryScreen"

    Item {
        id: header
        x: 40
        y: 28
        width: parent.width - 80
        height: 52
        LibraryIconButton {
            id: back
            objectName: "backButton"
            anchors.verticalCenter: parent.verticalCenter
            width: 44
            height: 44
            glyph: "arrow_back"
            fill: Qt.rgba(1, 1, 1, 0.08)
            onClicked: AppRouter.pop()
        }
        Text {
            anchors.left: back.right
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            color: AppTheme.textPrimary
            font.pixelSize: 30
            font.weight: Font.ExtraBold
            text: "Watch History"
        }
        OutlinedButton {
            objectName: "clearHistory"
            visible: desktop.clearShown
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: "Clear All History"
            onClicked: desktop.clearRequested()
        }
    }
    LibraryStateView {
        anchors.fill: body
        face: desktop.face
        errorColor: AppTheme.textSecondary
    }
    Item {
        id: body
        anchors.top: header.bottom
        anchors.topMargin: 24
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 40
        anchors.rightMargin: 40
    }
    EmptyHistoryBox {
        objectName: "emptyHistory"
        anchors.centerIn: body
        visible: desktop.historyEmpty
        iconSize: 60
        message: "Movies and TV series you stream will appear here."
    }
    MaxExtentGrid {
        id: grid
        objectName: "historyGrid"
        anchors.fill: body
        visible: desktop.loaded
        maxCellExtent: 440
        spacing: 22
        childAspectRatio: 3.2
        bottomPadding: 120
        model: desktop.face ? desktop.face.history : null
        delegate: HistoryRowCard {
            required property var model
            objectName: "_DesktopHistoryCard"
            width: grid.tileWidth
            height: grid.tileHeight
            row: model
            hoverable: true
            posterWidth: 65
            posterHeight: 95
            backdropFallback: true
            label: LibraryLabels.byKindAndSeason(model.mediaType, model.seasonNumber, model.episodeNumber,
                                                 model.typeLabel)
            onOpened: desktop.openTitle(model.id)
            onRemoved: desktop.face.removeItem(model.id)
        }
    }
}
