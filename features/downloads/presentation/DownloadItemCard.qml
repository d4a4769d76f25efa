import QtQuick
import Zentaphor

// One finished download: its poster (a film icon on a plain box without one), the title, the kind and quality
// badges with the file size, the offline line and a close button that asks before deleting. A tap elsewhere, or
// select on the focused card, plays.
Rectangle {
    id: card
    objectName: "_DownloadItemCard"

    // A row of DownloadsFace.items.
    property var row
    signal played()
    signal deleteAsked()

    implicitHeight: 120
    radius: 16
    color: tap.hovered ? Qt.lighter(AppTheme.surfaceContainer, 1.08) : AppTheme.surfaceContainer
    border.width: DpadFocus.focused ? 2 : 1
    border.color: DpadFocus.focused ? AppTheme.primary : Qt.rgba(AppTheme.outline.r, AppTheme.outline.g, AppTheme.outline.b, 0.25)
    DpadFocus.focusable: true
    DpadFocus.onSelected: card.played()

    MouseArea {
        id: tap
        objectName: "playArea"
        property bool hovered: containsMouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: card.played()
    }

    RoundedNetworkImage {
        id: poster
        objectName: "poster"
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 66
        height: 100
        radius: 10
        url: card.row ? card.row.posterUrl : ""
        decodeWidth: 132
        fallbackIcon: ""
        visible: !failedOrMissing
        readonly property bool failedOrMissing: url === "" || failed
    }
    // _fallbackPoster
    Rectangle {
        objectName: "_fallbackPoster"
        anchors.fill: poster
        visible: poster.failedOrMissing
        radius: 10
        color: AppTheme.surfaceElevated
        Text {
            anchors.centerIn: parent
            font.family: "Material Icons"
            font.pixelSize: 28
            color: AppTheme.textSecondary
            text: "movie"
        }
    }

    Column {
        anchors.left: poster.right
        anchors.leftMargin: 14
        anchors.right: parent.right
        anchors.rightMargin: 44
        anchors.verticalCenter: parent.verticalCenter
        spacing: 7

        Text {
            objectName: "title"
            width: parent.width
            elide: Text.ElideRight
            maximumLineCount: 1
            textFormat: Text.PlainText
            color: AppTheme.textPrimary
            font.pixelSize: 16
            font.weight: Font.Bold
            text: card.row ? card.row.title : ""
        }
        Row {
            spacing: 8
            component Badge: Rectangle {
                property alias label: badgeText.text
                property color tint: AppTheme.primary
                width: badgeText.implicitWidth + 12
                height: 20
                radius: 6
                color: Qt.rgba(tint.r, tint.g, tint.b, 0.14)
                Text {
                    id: badgeText
                    anchors.centerIn: parent
                    textFormat: Text.PlainText
                    color: parent.tint
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                }
            }
            Badge {
                objectName: "typeBadge"
                label: card.row ? card.row.typeLabel : ""
            }
            Badge {
                objectName: "qualityBadge"
                label: card.row ? card.row.quality : ""
                tint: AppTheme.textSecondary
            }
            Text {
                objectName: "fileSize"
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                color: AppTheme.textSecondary
                font.pixelSize: 12
                text: card.row ? card.row.fileSize : ""
            }
        }
        Text {
            width: parent.width
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            textFormat: Text.PlainText
            color: AppTheme.textSecondary
            font.pixelSize: 12
            text: "Offline copy ready for high-definition playback."
        }
    }

    LibraryIconButton {
        objectName: "deleteButton"
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 6
        width: 32
        height: 32
        glyph: "close"
        glyphSize: 16
        glyphColor: AppTheme.textSecondary
        onClicked: card.deleteAsked()
    }
}
