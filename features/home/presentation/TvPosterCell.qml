pragma ComponentBehavior: Bound

import QtQuick
import Zentaphor

// A focusable poster of a television catalogue row: the poster with a white frame while focused, the title
// and a rating line. Reads the rows of the home face's row models.
Item {
    id: cell
    required property string title
    required property string posterUrl
    required property string year
    required property string rating
    readonly property bool focused: DpadFocus.focused
    signal activated()

    width: 140
    height: 260
    DpadFocus.focusable: true
    DpadFocus.onSelected: cell.activated()

    Column {
        anchors.fill: parent
        spacing: 8
        Rectangle {
            width: parent.width
            height: width * 3 / 2
            radius: 16
            color: AppTheme.surfaceElevated
            clip: true
            NetworkImage {
                id: picture
                anchors.fill: parent
                anchors.margins: 1
                url: cell.posterUrl
                decodeWidth: 200
            }
            Rectangle {
                // The fallback when there is no address or loading fails; nothing while it loads.
                anchors.fill: parent
                visible: picture.status === Image.Error
                color: AppTheme.surfaceElevated
                Text {
                    anchors.centerIn: parent
                    text: "movie"
                    font.family: "Material Icons"
                    font.pixelSize: 32
                    color: AppTheme.textSecondary
                }
            }
            Rectangle {
                anchors.fill: parent
                radius: 16
                color: "transparent"
                border.width: cell.focused ? 2 : 1
                border.color: cell.focused ? "white" : Qt.rgba(AppTheme.outline.r, AppTheme.outline.g,
                                                               AppTheme.outline.b, 0.5)
                Behavior on border.width { NumberAnimation { duration: 200 } }
            }
        }
        Text {
            width: parent.width
            text: cell.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: "white"
            font.pixelSize: 13
            font.bold: true
        }
        Row {
            spacing: 4
            Text {
                text: "star"
                font.family: "Material Icons"
                font.pixelSize: 13
                color: AppTheme.primary
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: cell.rating + " • " + cell.year
                textFormat: Text.PlainText
                color: AppTheme.textSecondary
                font.pixelSize: 12
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
