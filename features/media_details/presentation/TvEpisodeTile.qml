import QtQuick
import Zentaphor

// One episode of the dialog, a focusable cell: still with a play badge, "<n>. <name>" with the duration at the
// line's end, then two lines of overview.
Rectangle {
    id: tile
    objectName: "TvEpisodeTile"

    required property int episodeNumber
    required property int seasonNumber
    required property string name
    required property string overview
    required property string stillUrl
    required property string durationText
    readonly property bool focused: DpadFocus.focused
    signal selected()

    height: 104
    radius: 14
    color: focused ? Qt.rgba(1, 1, 1, 0.12) : AppTheme.surfaceContainer
    border.width: focused ? 2 : 1
    border.color: focused ? "white" : Qt.rgba(AppTheme.outline.r, AppTheme.outline.g, AppTheme.outline.b, 0.3)
    DpadFocus.focusable: true
    DpadFocus.onSelected: tile.selected()

    Rectangle {
        z: -1
        visible: tile.focused
        anchors.fill: parent
        anchors.margins: -6
        radius: 18
        color: Qt.rgba(0, 0, 0, 0.35)
    }

    AppTapHandler { onTapped: tile.selected() }
    HoverHandler { cursorShape: Qt.PointingHandCursor }

    Item {
        id: thumb
        x: 12
        y: 12
        width: 140
        height: 80
        Rectangle {
            anchors.fill: parent
            radius: 8
            color: AppTheme.surfaceElevated
            Text {
                anchors.centerIn: parent
                visible: tile.stillUrl === ""
                font.family: "Material Icons"
                font.pixelSize: 28
                color: AppTheme.textSecondary
                text: "tv"
            }
        }
        RoundedNetworkImage {
            objectName: "still"
            anchors.fill: parent
            visible: tile.stillUrl !== ""
            radius: 8
            url: tile.stillUrl
            fallbackIcon: ""
        }
        Rectangle {
            anchors.centerIn: parent
            width: 32
            height: 32
            radius: 16
            color: Qt.rgba(0, 0, 0, 0.6)
            Text {
                anchors.centerIn: parent
                font.family: "Material Icons"
                font.pixelSize: 20
                color: "white"
                text: "play_arrow"
            }
        }
    }

    Column {
        x: thumb.x + thumb.width + 16
        width: tile.width - x - 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6

        Item {
            width: parent.width
            height: nameText.implicitHeight
            Text {
                id: nameText
                objectName: "episodeName"
                width: parent.width - (duration.visible ? duration.implicitWidth + 12 : 0)
                text: tile.episodeNumber + ". " + tile.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: "white"
                font.pixelSize: 16
                font.bold: true
            }
            Text {
                id: duration
                objectName: "duration"
                anchors.right: parent.right
                visible: tile.durationText !== ""
                text: tile.durationText
                textFormat: Text.PlainText
                color: AppTheme.textSecondary
                font.pixelSize: 13
            }
        }
        Text {
            objectName: "episodeOverview"
            width: parent.width
            text: tile.overview !== "" ? PreviewText.of(tile.overview) : "No description available for this episode."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: AppTheme.textSecondary
            font.pixelSize: 13
        }
    }
}
