import QtQuick
import Zentaphor

// One folder: its icon on a tinted tile, the title with the count below, a bin at the end. `row` is a row of
// LibraryFace.playlists.
Rectangle {
    id: card
    property var row: ({})
    property bool hoverable: false
    readonly property bool hovered: hover.hovered
    signal opened()
    signal deleted()

    implicitHeight: 72
    radius: 14
    color: hoverable && hovered ? Qt.rgba(AppTheme.surfaceContainer.r, AppTheme.surfaceContainer.g,
                                          AppTheme.surfaceContainer.b, 0.95)
                                : AppTheme.surfaceContainer
    border.width: hoverable && hovered ? 1.5 : 1
    border.color: hoverable && hovered ? AppTheme.primary
                                       : Qt.rgba(AppTheme.outline.r, AppTheme.outline.g, AppTheme.outline.b, 0.35)

    HoverHandler {
        id: hover
        enabled: card.hoverable
        cursorShape: Qt.PointingHandCursor
    }
    AppTapHandler { onTapped: card.opened() }

    Rectangle {
        id: tile
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 44
        height: 44
        radius: 12
        color: Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.15)
        FolderIcon {
            objectName: "playlistIcon"
            anchors.centerIn: parent
            iconName: (card.row || {}).iconName || ""
            color: AppTheme.primary
        }
    }
    Column {
        anchors.left: tile.right
        anchors.leftMargin: 12
        anchors.right: bin.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            objectName: "playlistTitle"
            width: parent.width
            elide: Text.ElideRight
            textFormat: Text.PlainText
            color: AppTheme.textPrimary
            font.pixelSize: 15
            font.weight: Font.DemiBold
            text: (card.row || {}).title || ""
        }
        Text {
            objectName: "playlistCount"
            textFormat: Text.PlainText
            color: AppTheme.textSecondary
            font.pixelSize: 12
            text: LibraryLabels.folderCount((card.row || {}).itemCount || 0)
        }
    }
    LibraryIconButton {
        id: bin
        objectName: "playlistDelete"
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        glyph: "delete_outline"
        glyphColor: AppTheme.textSecondary
        onClicked: card.deleted()
    }
}
