pragma ComponentBehavior: Bound
import QtQuick
import Zentaphor

// The watch history on a phone: a list of rows under a bar with the back and clear buttons.
WatchHistoryView {
    id: mobile
    objectName: "_MobileWatchHistoryScreen"

    component GlassIconButton: LibraryIconButton {
        objectName: "_GlassIconButton"
        width: 36
        height: 36
        fill: Qt.rgba(AppTheme.surfaceContainer.r, AppTheme.surfaceContainer.g, AppTheme.surfaceContainer.b, 0.7)
        borderColor: Qt.rgba(AppTheme.outline.r, AppTheme.outline.g, AppTheme.outline.b, 0.4)
    }

    Item {
        id: bar
        width: parent.width
        height: 60
        GlassIconButton {
            objectName: "backButton"
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            glyph: "arrow_back_ios_new"
            glyphSize: 16
            onClicked: AppRouter.pop()
        }
        Text {
            x: 64
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            color: AppTheme.textPrimary
            font.pixelSize: 20
            font.weight: Font.Bold
            text: "Watch History"
        }
        GlassIconButton {
            objectName: "clearHistory"
            visible: mobile.clearShown
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            glyph: "delete_sweep"
            glyphSize: 18
            onClicked: mobile.clearRequested()
        }
    }
    LibraryStateView {
        anchors.fill: body
        face: mobile.face
        errorColor: AppTheme.textSecondary
    }
    Item {
        id: body
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }
    EmptyHistoryBox {
        objectName: "emptyHistory"
        anchors.centerIn: body
        visible: mobile.historyEmpty
        message: "Movies and TV series you start streaming will show up here."
    }
    ListView {
        id: list
        objectName: "historyList"
        anchors.fill: body
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        visible: mobile.loaded
        spacing: 10
        bottomMargin: 24
        clip: true
        model: mobile.face ? mobile.face.history : null
        delegate: HistoryRowCard {
            required property var model
            objectName: "_HistoryListTile"
            width: list.width
            height: 96
            row: model
            label: LibraryLabels.typeOnly(model.typeLabel, model.year)
            onOpened: mobile.openTitle(model.id)
            onRemoved: mobile.face.removeItem(model.id)
        }
    }
}
