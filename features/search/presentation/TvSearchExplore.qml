pragma ComponentBehavior: Bound

import QtQuick
import Zentaphor

// The television search's explore content (the focus region "tv_search_explore_region"): the recent searches as
// focusable chips with "Clear All", then the genre tiles.
Flickable {
    id: explore
    objectName: "tv_search_explore_region"

    // The recent searches, newest first.
    required property var history
    // The genre tiles: {id, title, icon}.
    required property var genres

    signal recentChosen(string text)
    signal historyCleared()

    clip: true
    contentWidth: width
    contentHeight: exploreColumn.height
    boundsBehavior: Flickable.StopAtBounds
    DpadFocus.region: "tv_search_explore_region"

    Column {
        id: exploreColumn
        width: explore.width
        topPadding: 36

        Column {
            width: parent.width
            visible: explore.history.length > 0
            spacing: 14
            Item {
                width: parent.width
                height: 36
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Recent Searches"
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 20
                    font.weight: Font.ExtraBold
                }
                Rectangle {
                    id: clearAll
                    objectName: "clearAll"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: clearAllText.implicitWidth + 24
                    height: 32
                    radius: 8
                    color: DpadFocus.focused ? AppTheme.primary : "transparent"
                    DpadFocus.focusable: explore.history.length > 0
                    DpadFocus.onSelected: explore.historyCleared()
                    Text {
                        id: clearAllText
                        anchors.centerIn: parent
                        text: "Clear All"
                        textFormat: Text.PlainText
                        color: clearAll.DpadFocus.focused ? "black" : AppTheme.primary
                        font.pixelSize: 14
                        font.bold: true
                    }
                }
            }
            ListView {
                id: chips
                objectName: "recentSearches"
                width: parent.width
                height: 42
                orientation: ListView.Horizontal
                spacing: 10
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: explore.history
                delegate: Rectangle {
                    id: chip
                    required property string modelData
                    required property int index
                    objectName: "recent_" + index
                    width: chipRow.implicitWidth + 32
                    height: 42
                    radius: 21
                    color: DpadFocus.focused ? "white" : Qt.rgba(1, 1, 1, 0.08)
                    DpadFocus.focusable: true
                    DpadFocus.onSelected: explore.recentChosen(chip.modelData)
                    Row {
                        id: chipRow
                        anchors.centerIn: parent
                        spacing: 8
                        Text {
                            text: "history"
                            font.family: "Material Icons"
                            font.pixelSize: 18
                            color: chip.DpadFocus.focused ? "black" : Qt.rgba(1, 1, 1, 0.7)
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Text {
                            text: chip.modelData
                            textFormat: Text.PlainText
                            color: chip.DpadFocus.focused ? "black" : "white"
                            font.pixelSize: 14
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                }
            }
            Item { width: 1; height: 14 }
        }

        Text {
            height: 48
            verticalAlignment: Text.AlignVCenter
            text: "Explore Genres"
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 20
            font.weight: Font.ExtraBold
        }

        Grid {
            id: genreGrid
            readonly property int cols: Math.max(1, Math.ceil((width + 16) / (200 + 16)))
            readonly property real cellWidth: (width - (cols - 1) * 16) / cols
            width: parent.width
            columns: cols
            spacing: 16
            Repeater {
                model: explore.genres
                Rectangle {
                    id: genreTile
                    required property var modelData
                    required property int index
                    objectName: "genre_" + modelData.id
                    width: genreGrid.cellWidth
                    height: genreGrid.cellWidth / 2.8
                    radius: 12
                    color: DpadFocus.focused ? "white" : AppTheme.surfaceContainer
                    DpadFocus.focusable: true
                    // The focus stays on the last two tiles rather than falling off the page
                    DpadFocus.consumes: genreTile.index >= explore.genres.length - 2 ? [DpadFocus.Down] : []
                    DpadFocus.onSelected: SearchNavigation.openGenre(genreTile.modelData.id, genreTile.modelData.title)
                    Text {
                        anchors.left: parent.left
                        anchors.leftMargin: 14
                        anchors.right: iconCircle.left
                        anchors.verticalCenter: parent.verticalCenter
                        text: genreTile.modelData.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: genreTile.DpadFocus.focused ? "black" : "white"
                        font.pixelSize: 15
                        font.bold: true
                    }
                    Rectangle {
                        id: iconCircle
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        width: 32
                        height: 32
                        radius: 16
                        color: genreTile.DpadFocus.focused ? Qt.rgba(0, 0, 0, 0.1) : Qt.rgba(1, 1, 1, 0.1)
                        Text {
                            anchors.centerIn: parent
                            text: genreTile.modelData.icon
                            font.family: "Material Icons"
                            font.pixelSize: 18
                            color: genreTile.DpadFocus.focused ? "black" : "white"
                        }
                    }
                }
            }
        }

        Item { width: 1; height: 60 }
    }
}
