import QtQuick
import Zentaphor

// The empty folder's message, or the message for a filter that leaves nothing.
Item {
    id: bodies
    required property PlaylistFolderView view
    Column {
        objectName: "emptyFolder"
        anchors.centerIn: parent
        visible: bodies.view.total === 0
        spacing: 10
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 96
            height: 96
            radius: 48
            color: Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.1)
            Text {
                anchors.centerIn: parent
                font.family: "Material Icons"
                font.pixelSize: 44
                color: AppTheme.primary
                text: "movie"
            }
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            textFormat: Text.PlainText
            color: AppTheme.textPrimary
            font.pixelSize: 20
            font.weight: Font.Bold
            text: "No Movies in this Playlist"
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            color: AppTheme.textSecondary
            font.pixelSize: 14
            text: "Add movies or TV shows to this playlist from their detail pages."
        }
    }
    Text {
        objectName: "noneOfFilter"
        anchors.centerIn: parent
        visible: bodies.view.total > 0 && bodies.view.filtered.count === 0
        textFormat: Text.PlainText
        color: AppTheme.textSecondary
        font.pixelSize: 15
        text: LibraryLabels.noneOfFilter(bodies.view._selectedFilter, " found in this playlist.")
    }
}
