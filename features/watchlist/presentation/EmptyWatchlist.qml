import QtQuick
import Zentaphor

// The message of an empty watchlist.
Column {
    id: emptyWatchlist
    property string message
    property int iconSize: 44
    property color tint: AppTheme.primary
    spacing: 10
    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: emptyWatchlist.iconSize * 2
        height: width
        radius: width / 2
        color: Qt.rgba(emptyWatchlist.tint.r, emptyWatchlist.tint.g, emptyWatchlist.tint.b, 0.1)
        Text {
            anchors.centerIn: parent
            font.family: "Material Icons"
            font.pixelSize: emptyWatchlist.iconSize
            color: emptyWatchlist.tint
            text: "bookmark_border"
        }
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        textFormat: Text.PlainText
        color: AppTheme.textPrimary
        font.pixelSize: 20
        font.weight: Font.Bold
        text: "Your Watchlist is Empty"
    }
    Text {
        objectName: "emptyWatchlistMessage"
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(implicitWidth, 420)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        textFormat: Text.PlainText
        color: AppTheme.textSecondary
        font.pixelSize: 14
        text: parent.message
    }
}
