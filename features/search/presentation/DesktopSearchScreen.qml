pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Zentaphor

// The desktop search page: the header with the search field, then the results grid, the loading grid, the
// empty state, or the explore content (recent searches, streaming services, genres) while nothing is searched.
Item {
    id: page
    objectName: "desktopSearchScreen"

    required property SearchFace face
    // What a tile shows once the face has gone.
    property mediaListModel noItem
    readonly property int status: face ? face.status : LoadStatus.Initial
    readonly property bool nothingFound: face ? face.nothingFound : false
    readonly property var history: face ? face.history : []
    readonly property alias field: field
    readonly property bool searchFocused: field.activeFocus
    // After this long without typing the caret stops blinking and stays drawn steady.
    property alias caretRestMs: caret.restMs
    readonly property alias caretResting: caret.resting

    function _clearSearch() {
        field.clear()
        page.face.changeQuery("")
    }

    function _runRecent(text) {
        field.text = text
        page.face.changeQuery(text)
    }

    component Heading: Text {
        font.pixelSize: 22
        font.weight: Font.Bold
        color: AppTheme.textPrimary
    }

    Item {
        id: header
        x: 32
        y: 32
        width: page.width - 64
        height: 56

        Column {
            id: titles
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Text {
                font.pixelSize: 30
                font.weight: Font.ExtraBold
                color: AppTheme.textPrimary
                text: "Search & Explore"
            }
            Text {
                font.pixelSize: 14
                color: AppTheme.textSecondary
                text: "Discover movies, TV series, actors & genres"
            }
        }

        Rectangle {
            id: fieldBox
            objectName: "searchFieldBox"
            anchors.left: titles.right
            anchors.leftMargin: 48
            anchors.right: parent.right
            height: 56
            radius: 18
            color: AppTheme.surfaceContainer
            border.width: page.searchFocused ? 2 : 1
            border.color: page.searchFocused ? AppTheme.primary
                                             : Qt.rgba(AppTheme.outline.r, AppTheme.outline.g, AppTheme.outline.b, 0.3)
            Behavior on border.width { NumberAnimation { duration: 250 } }
            Behavior on border.color { ColorAnimation { duration: 250 } }

            // The soft glow while the field has the focus.
            Rectangle {
                z: -1
                anchors.fill: parent
                anchors.margins: -6
                radius: parent.radius + 6
                color: Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.12)
                opacity: page.searchFocused ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 250 } }
            }

            Text {
                id: searchIcon
                anchors.left: parent.left
                anchors.leftMargin: 18
                anchors.verticalCenter: parent.verticalCenter
                font.family: "Material Icons"
                font.pixelSize: 24
                color: page.searchFocused ? AppTheme.primary : AppTheme.textSecondary
                text: "search"
                Behavior on color { ColorAnimation { duration: 250 } }
            }

            TextField {
                id: field
                objectName: "searchField"
                // No blinking while its tab is hidden, nor after a while without typing (a steady caret then).
                cursorVisible: caret.blinking
                anchors.left: searchIcon.right
                anchors.leftMargin: 8
                anchors.right: clearButton.visible ? clearButton.left : parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                color: AppTheme.textPrimary
                placeholderText: "Type to search..."
                placeholderTextColor: AppTheme.textSecondary
                selectionColor: AppTheme.primary
                selectedTextColor: AppTheme.onPrimary
                font.pixelSize: 16
                background: null
                onTextEdited: page.face.changeQuery(text)

                RestingCaret {
                    id: caret
                    input: field
                }
            }

            Text {
                id: clearButton
                objectName: "clearButton"
                visible: field.text !== ""
                anchors.right: parent.right
                anchors.rightMargin: 18
                anchors.verticalCenter: parent.verticalCenter
                font.family: "Material Icons"
                font.pixelSize: 22
                color: AppTheme.textSecondary
                text: "close"
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                MouseArea { // an item above the field's text input, so the press is its alone
                    anchors.fill: parent
                    preventStealing: true
                    onClicked: page._clearSearch()
                }
            }
        }
    }

    Item {
        id: body
        anchors.top: header.bottom
        anchors.topMargin: 40
        anchors.left: parent.left
        anchors.leftMargin: 32
        anchors.right: parent.right
        anchors.rightMargin: 32
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 32

        MaxExtentGrid {
            id: shimmer
            objectName: "_DesktopSearchGridShimmer"
            anchors.fill: parent
            visible: page.status === LoadStatus.Loading
            maxCellExtent: 180
            spacing: 24
            childAspectRatio: 0.56
            view.interactive: false
            model: visible ? 8 : 0
            delegate: Rectangle {
                width: shimmer.tileWidth
                height: shimmer.tileHeight
                radius: 16
                color: AppTheme.surfaceElevated
            }
        }

        MaxExtentGrid {
            id: results
            objectName: "searchResultsGrid"
            anchors.fill: parent
            visible: page.status === LoadStatus.Loaded && !page.nothingFound
            maxCellExtent: 180
            spacing: 24
            childAspectRatio: 0.56
            bottomPadding: 100
            model: visible && page.face ? page.face.results : null
            delegate: MediaPosterTile {
                id: resultTile
                required property int index
                objectName: "searchPosterTile"
                width: results.tileWidth
                height: results.tileHeight
                item: page.face ? page.face.resultAt(index) : page.noItem
                isFocused: false
                focusColor: AppTheme.primary
                opensTitle: false
                onTapped: page.face.openResult(resultTile.index)
            }
        }

        SearchNoResults {
            objectName: "_buildEmptyState"
            anchors.centerIn: parent
            width: Math.min(parent.width, 520)
            visible: page.status === LoadStatus.Loaded && page.nothingFound
            message: "No results found for \"" + (page.face ? page.face.query : "") + "\""
            hint: "Try checking for spelling errors or using broader keywords."
        }

        Flickable {
            id: explore
            objectName: "exploreContent"
            anchors.fill: parent
            visible: page.status === LoadStatus.Initial || page.status === LoadStatus.Error
            contentWidth: width
            contentHeight: exploreColumn.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: exploreColumn
                width: explore.width
                spacing: 0

                Column {
                    objectName: "recentSearches"
                    width: parent.width
                    visible: page.history.length > 0
                    spacing: 14
                    bottomPadding: 32

                    Item {
                        width: parent.width
                        height: 32
                        Heading {
                            anchors.left: parent.left
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Recent Searches"
                        }
                        Button {
                            objectName: "clearAll"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            flat: true
                            text: "Clear All"
                            contentItem: Text {
                                font.pixelSize: 14
                                font.weight: Font.DemiBold
                                color: AppTheme.primary
                                text: "Clear All"
                            }
                            background: null
                            onClicked: page.face.clearHistory()
                            HoverHandler { cursorShape: Qt.PointingHandCursor }
                        }
                    }
                    Flow {
                        width: parent.width
                        spacing: 10
                        Repeater {
                            model: page.history
                            SearchHistoryChip {
                                required property string modelData
                                text: modelData
                                onClicked: page._runRecent(modelData)
                            }
                        }
                    }
                }

                Heading { text: "Streaming Services" }
                Item { width: 1; height: 14 }
                ListView {
                    objectName: "streamingServices"
                    width: parent.width
                    height: 56
                    orientation: ListView.Horizontal
                    spacing: 16
                    clip: true
                    model: SearchNavigation.streamingPlatforms
                    delegate: SearchPlatformTile {
                        required property string modelData
                        height: 56
                        name: modelData
                        onClicked: SearchNavigation.openNetwork(modelData)
                    }
                }

                Item { width: 1; height: 32 }
                Heading { text: "Explore Genres" }
                Item { width: 1; height: 14 }
                MaxExtentGrid {
                    id: genres
                    objectName: "exploreGenres"
                    width: parent.width
                    height: implicitHeight
                    fullHeight: true
                    maxCellExtent: 260
                    spacing: 16
                    childAspectRatio: 2.6
                    model: SearchNavigation.exploreGenres
                    delegate: SearchGenreTile {
                        required property var modelData
                        width: genres.tileWidth
                        height: genres.tileHeight
                        title: modelData.title
                        icon: modelData.icon
                        startColor: modelData.startColor
                        endColor: modelData.endColor
                        onClicked: SearchNavigation.openGenre(modelData.id, modelData.title)
                    }
                }
                Item { width: 1; height: 120 }
            }
        }
    }
}
