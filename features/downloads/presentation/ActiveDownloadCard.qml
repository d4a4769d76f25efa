import QtQuick
import Zentaphor

// One running download: a small poster (a plain box without one), the title, the quality and the percentage,
// a thin progress bar and a close button that cancels at once.
Rectangle {
    id: card
    objectName: "_ActiveDownloadCard"

    // A row of DownloadsFace.running.
    property var row
    signal cancelled()

    implicitHeight: 92
    radius: 14
    color: AppTheme.surfaceContainer
    border.width: 1
    border.color: Qt.rgba(AppTheme.outline.r, AppTheme.outline.g, AppTheme.outline.b, 0.25)

    // The plain box shows while there is no picture: no address, loading or failed.
    Rectangle {
        objectName: "posterBox"
        anchors.fill: poster
        radius: 8
        color: AppTheme.surfaceElevated
    }
    RoundedNetworkImage {
        id: poster
        objectName: "poster"
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 48
        height: 72
        radius: 8
        url: card.row ? card.row.posterUrl : ""
        decodeWidth: 96
        fallbackIcon: ""
    }

    Column {
        anchors.left: poster.right
        anchors.leftMargin: 12
        anchors.right: close.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6

        Text {
            objectName: "title"
            width: parent.width
            elide: Text.ElideRight
            maximumLineCount: 1
            textFormat: Text.PlainText
            color: AppTheme.textPrimary
            font.pixelSize: 15
            font.weight: Font.DemiBold
            text: card.row ? card.row.title : ""
        }
        Item {
            width: parent.width
            height: quality.implicitHeight
            Text {
                id: quality
                objectName: "quality"
                width: parent.width - percent.implicitWidth - 8
                elide: Text.ElideRight
                textFormat: Text.PlainText
                color: AppTheme.primary
                font.pixelSize: 12
                font.weight: Font.DemiBold
                text: card.row ? card.row.quality : ""
            }
            Text {
                id: percent
                objectName: "percent"
                anchors.right: parent.right
                textFormat: Text.PlainText
                color: AppTheme.textSecondary
                font.pixelSize: 12
                text: card.row ? card.row.percentText : ""
            }
        }
        Rectangle {
            objectName: "progressTrack"
            width: parent.width
            height: 4
            radius: 2
            color: Qt.rgba(AppTheme.outline.r, AppTheme.outline.g, AppTheme.outline.b, 0.3)
            Rectangle {
                objectName: "progressFill"
                width: parent.width * Math.max(0, Math.min(1, card.row ? card.row.progress : 0))
                height: parent.height
                radius: 2
                color: AppTheme.primary
            }
        }
    }

    LibraryIconButton {
        id: close
        objectName: "cancelButton"
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        glyph: "close"
        glyphSize: 18
        glyphColor: AppTheme.textSecondary
        onClicked: card.cancelled()
    }
}
