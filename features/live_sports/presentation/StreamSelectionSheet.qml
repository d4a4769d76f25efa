pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Zentaphor

// An event's broadcast feeds as a bottom sheet; a tap on a feed opens its page in the web player (the sheet
// stays open). A feed whose address is not http(s) with a host does nothing.
AppBottomSheet {
    id: sheet
    objectName: "_StreamSelectionSheet"

    // An event row of LiveSportsFace.
    property var event: ({})
    readonly property var streams: event.streams ?? []

    // Opens one feed; false when its address may not be opened.
    function openFeed(stream) {
        if (!stream || stream.canOpen !== true)
            return false
        Routes.openEmbedPlayer(stream.url)
        return true
    }

    // Worked out from the parts rather than the column, which counts only what is shown: the sheet must have its
    // height before it opens.
    contentHeight: sheetTitle.implicitHeight + sheetSubtitle.implicitHeight + 10 + sheetColumn.spacing * 3
                   + (streams.length > 0 ? feeds.height : noStreams.implicitHeight)

    Column {
        id: sheetColumn
        width: parent ? parent.width : 0
        spacing: 6

        Text {
            id: sheetTitle
            objectName: "sheetTitle"
            width: parent.width
            color: AppTheme.textPrimary
            font.pixelSize: 18
            font.bold: true
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            text: sheet.event.displayTitle ?? ""
        }
        Text {
            id: sheetSubtitle
            objectName: "sheetSubtitle"
            width: parent.width
            color: AppTheme.textSecondary
            font.pixelSize: 13
            textFormat: Text.PlainText
            elide: Text.ElideRight
            text: sheet.event.leagueName ?? (sheet.streams.length + " available broadcast feeds")
        }
        Item {
            width: 1
            height: 10
        }
        Text {
            id: noStreams
            objectName: "noStreams"
            visible: sheet.streams.length === 0
            width: parent.width
            color: AppTheme.textSecondary
            font.pixelSize: 14
            textFormat: Text.PlainText
            text: "No active streams available right now."
        }
        ListView {
            id: feeds
            objectName: "feedList"
            visible: sheet.streams.length > 0
            width: parent.width
            height: Math.max(0, Math.min(sheet.streams.length * 70 - 10, (sheet.parent ? sheet.parent.height : 600) * 0.6))
            spacing: 10
            clip: true
            interactive: sheet.streams.length * 70 - 10 > height
            model: sheet.streams
            delegate: Rectangle {
                id: row
                required property var modelData
                required property int index
                objectName: "feedRow_" + index
                width: feeds.width
                height: 60
                radius: 14
                color: rowHover.hovered ? AppTheme.surfaceElevated : Qt.alpha(AppTheme.surfaceElevated, 0.6)
                border.color: Qt.alpha(AppTheme.outline, 0.3)

                Text {
                    id: playIcon
                    anchors.left: parent.left
                    anchors.leftMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    font.family: "Material Icons"
                    font.pixelSize: 24
                    color: AppTheme.primary
                    text: "play_circle"
                }
                Column {
                    anchors.left: playIcon.right
                    anchors.leftMargin: 12
                    anchors.right: chevron.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    Text {
                        objectName: "feedLabel"
                        width: parent.width
                        color: AppTheme.textPrimary
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        text: row.modelData.label ?? (row.modelData.provider + " Feed")
                    }
                    Text {
                        objectName: "feedDetails"
                        width: parent.width
                        color: AppTheme.textSecondary
                        font.pixelSize: 12
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        text: (row.modelData.quality ?? "HD") + " • " + (row.modelData.language ?? "English")
                    }
                }
                Text {
                    id: chevron
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    font.family: "Material Icons"
                    font.pixelSize: 22
                    color: AppTheme.textSecondary
                    text: "chevron_right"
                }
                HoverHandler {
                    id: rowHover
                    cursorShape: row.modelData.canOpen === true ? Qt.PointingHandCursor : Qt.ArrowCursor
                }
                AppTapHandler {
                    onTapped: sheet.openFeed(row.modelData)
                }
            }
        }
    }
}
