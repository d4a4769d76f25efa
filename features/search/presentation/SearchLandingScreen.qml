pragma ComponentBehavior: Bound
import QtQuick
import Zentaphor

// The mobile search page: the heading, a search box that opens the active-search page, the streaming
// services, the recent searches (while there are any) and the genres.
Flickable {
    id: landing
    objectName: "searchLandingScreen"

    required property SearchFace face
    readonly property var history: face ? face.history : []

    contentWidth: width
    contentHeight: column.implicitHeight
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    Column {
        id: column
        x: 20
        width: landing.width - 40
        spacing: 0

        Item { width: 1; height: 24 }
        Text {
            font.pixelSize: 30
            font.weight: Font.ExtraBold
            color: AppTheme.textPrimary
            text: "Search"
        }
        Item { width: 1; height: 18 }

        Rectangle {
            objectName: "searchBox"
            width: parent.width
            height: 54
            radius: 18
            color: AppTheme.surfaceContainer
            border.width: 1
            border.color: Qt.rgba(AppTheme.outline.r, AppTheme.outline.g, AppTheme.outline.b, 0.4)
            Row {
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    font.family: "Material Icons"
                    font.pixelSize: 22
                    color: AppTheme.textSecondary
                    text: "search"
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    font.pixelSize: 15
                    color: AppTheme.textSecondary
                    text: "Search movies, series, actors..."
                }
            }
            AppTapHandler {
                onTapped: SearchNavigation.openActiveSearch()
            }
        }

        Item { width: 1; height: 28 }
        Text {
            font.pixelSize: 20
            font.weight: Font.Bold
            color: AppTheme.textPrimary
            text: "Streaming Services"
        }
        Item { width: 1; height: 12 }
        ListView {
            objectName: "streamingServices"
            width: parent.width
            height: 48
            orientation: ListView.Horizontal
            spacing: 10
            clip: true
            model: SearchNavigation.streamingPlatforms
            delegate: SearchPlatformTile {
                required property string modelData
                height: 48
                name: modelData
                onClicked: SearchNavigation.openNetwork(modelData)
            }
        }

        Column {
            objectName: "recentSearches"
            width: parent.width
            visible: landing.history.length > 0
            spacing: 12
            topPadding: 28

            Item {
                width: parent.width
                height: 28
                Text {
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    font.pixelSize: 20
                    font.weight: Font.Bold
                    color: AppTheme.textPrimary
                    text: "Recent Searches"
                }
                Text {
                    objectName: "clearAll"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    color: AppTheme.primary
                    text: "Clear All"
                    MouseArea { // an item, so the press is its alone and the page's flick cannot steal it
                        anchors.fill: parent
                        preventStealing: true
                        onClicked: landing.face.clearHistory()
                    }
                }
            }
            Flow {
                width: parent.width
                spacing: 8
                Repeater {
                    model: landing.history
                    SearchHistoryChip {
                        required property string modelData
                        text: modelData
                        onClicked: SearchNavigation.openActiveSearch(modelData)
                    }
                }
            }
        }

        Item { width: 1; height: 28 }
        Text {
            font.pixelSize: 20
            font.weight: Font.Bold
            color: AppTheme.textPrimary
            text: "Explore Genres"
        }
        Item { width: 1; height: 12 }
        Grid {
            id: genres
            objectName: "exploreGenres"
            width: parent.width
            columns: 2
            spacing: 10
            readonly property real tileWidth: (width - spacing) / 2
            Repeater {
                model: SearchNavigation.exploreGenres
                SearchGenreTile {
                    required property var modelData
                    width: genres.tileWidth
                    height: genres.tileWidth / 2.2
                    title: modelData.title
                    icon: modelData.icon
                    startColor: modelData.startColor
                    endColor: modelData.endColor
                    onClicked: SearchNavigation.openGenre(modelData.id, modelData.title)
                }
            }
        }
        Item { width: 1; height: 120 }
    }
}
