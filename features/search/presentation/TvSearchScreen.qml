pragma ComponentBehavior: Bound

import QtQuick
import Zentaphor

// The search tab on a television: an on-screen keyboard at the left types the query, the right side shows the
// recent searches and genres, or the results of the application-wide search holder.
Rectangle {
    id: page
    objectName: "TvSearchScreen"
    // The search holder's face (SearchFace): status, history, results, resultAt(), changeQuery(), clearHistory().
    property var search: null
    // The text typed on this page; it changes only through the keyboard, a recent search or clearing.
    property string query: ""

    readonly property string status: search ? search.status : "idle"
    readonly property var history: search ? search.history : []
    // The genre tiles of every search layout: {id, title, icon, startColor, endColor}.
    readonly property var exploreGenres: SearchNavigation.exploreGenres

    color: AppTheme.background

    // The query after a key of the keyboard.
    function applyKey(text, label) {
        if (label === "BACKSPACE") {
            if (text.length === 0)
                return text
            // One code point: a surrogate pair goes as a whole.
            const last = text.charCodeAt(text.length - 1)
            const before = text.length > 1 ? text.charCodeAt(text.length - 2) : 0
            const cut = last >= 0xDC00 && last <= 0xDFFF && before >= 0xD800 && before <= 0xDBFF ? 2 : 1
            return text.substring(0, text.length - cut)
        }
        if (label === "CLEAR")
            return ""
        if (label === "SPACE")
            return text + " "
        return text + label.toLowerCase()
    }

    function onTvKeyPressed(label) {
        query = applyKey(query, label)
        if (search)
            search.changeQuery(query)
    }

    function clearSearch() {
        query = ""
        if (search)
            search.changeQuery("")
    }

    function searchFor(text) {
        query = text
        if (search)
            search.changeQuery(text)
    }

    // Opens a result: a person's page, else the title's page.
    function handleNavigation(row) {
        if (!search)
            return
        search.openResult(row)
    }

    // A back key no item used: a typed query is cleared first; an empty one lets the page go.
    DpadFocus.onBackPressed: (event) => {
        if (page.query.length > 0) {
            page.clearSearch()
            event.accepted = true
        }
    }

    Row {
        id: content
        anchors.fill: parent
        anchors.topMargin: 60

        Column {
            id: leftColumn
            width: 400
            height: parent.height
            topPadding: 36
            spacing: 32

            Rectangle {
                id: queryDisplay
                objectName: "queryDisplay"
                x: 24
                width: parent.width - 48
                height: 52
                radius: 12
                color: AppTheme.surfaceContainer
                Row {
                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    anchors.right: clearCross.left
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 12
                    Text {
                        text: "search"
                        font.family: "Material Icons"
                        font.pixelSize: 22
                        color: Qt.rgba(1, 1, 1, 0.7)
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        objectName: "queryText"
                        width: parent.width - 34
                        text: page.query.length > 0 ? page.query : "Search..."
                        textFormat: Text.PlainText
                        elide: Text.ElideLeft
                        maximumLineCount: 1
                        color: page.query.length > 0 ? "white" : Qt.rgba(1, 1, 1, 0.4)
                        font.pixelSize: 18
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                Text {
                    id: clearCross
                    objectName: "clearCross"
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    visible: page.query.length > 0
                    text: "close"
                    font.family: "Material Icons"
                    font.pixelSize: 20
                    color: Qt.rgba(1, 1, 1, 0.7)
                    TapHandler { onTapped: page.clearSearch() }
                }
            }

            TvOnScreenKeyboard {
                id: keyboard
                width: parent.width
                onKeyPressed: (label) => page.onTvKeyPressed(label)
            }
        }

        Rectangle {
            width: 1
            height: parent.height
            color: Qt.rgba(1, 1, 1, 0.1)
        }

        Item {
            id: resultsArea
            width: parent.width - leftColumn.width - 1
            height: parent.height

            // One view per state kind; each keeps its identity (and its region's memory) across states.
            Item {
                id: stateViews
                anchors.fill: parent
                anchors.leftMargin: 36
                anchors.rightMargin: 36
            }
        }
    }

    TvHeaderWidget {
        width: parent.width
        selectedIndex: 1
    }

    // Cells of at most 130 wide, 24 apart, width to height 0.52.
    component CellSize: QtObject {
        required property real available
        readonly property int columns: Math.max(1, Math.ceil((available + 24) / (130 + 24)))
        readonly property real cellWidth: (available - (columns - 1) * 24) / columns
        readonly property real cellHeight: cellWidth / 0.52
    }

    Grid {
        parent: stateViews
        anchors.fill: parent
        visible: page.status === "loading"
        id: skeleton
        objectName: "searchLoading"
        topPadding: 8
        readonly property CellSize size: CellSize { available: resultsArea.width - 72 }
        columns: size.columns
        spacing: 24
        Repeater {
            model: 6
            Column {
                width: skeleton.size.cellWidth
                height: skeleton.size.cellHeight
                spacing: 8
                Rectangle {
                    width: parent.width
                    height: parent.width * 3 / 2
                    radius: 10
                    color: Qt.rgba(1, 1, 1, 0.06)
                }
                Rectangle { width: Math.min(140, parent.width); height: 16; radius: 4; color: Qt.rgba(1, 1, 1, 0.06) }
                Rectangle { width: Math.min(80, parent.width); height: 14; radius: 4; color: Qt.rgba(1, 1, 1, 0.06) }
            }
        }
    }

    GridView {
        parent: stateViews
        anchors.fill: parent
        visible: page.status === "success"
        id: grid
        objectName: "tv_search_results"
        // The spacing after the last column lies outside the area.
        readonly property CellSize size: CellSize { available: grid.width - 24 }
        clip: true
        topMargin: 8
        bottomMargin: 60
        cellWidth: size.cellWidth + 24
        cellHeight: size.cellHeight + 24
        boundsBehavior: Flickable.StopAtBounds
        model: page.search ? page.search.results : null
        DpadFocus.region: "tv_search_results"
        delegate: TvSearchPosterTile {
            required property int index
            width: grid.size.cellWidth
            height: grid.size.cellHeight
            onActivated: page.handleNavigation(index)
        }
    }

    Item {
        parent: stateViews
        anchors.fill: parent
        visible: page.status === "empty"
        Column {
            anchors.centerIn: parent
            spacing: 16
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 88
                height: 88
                radius: 44
                color: Qt.rgba(1, 1, 1, 0.06)
                Text {
                    anchors.centerIn: parent
                    text: "search_off"
                    font.family: "Material Icons"
                    font.pixelSize: 40
                    color: Qt.rgba(1, 1, 1, 0.6)
                }
            }
            Text {
                objectName: "noResults"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "No results for \"" + (page.search ? page.search.query : "") + "\""
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.7)
                font.pixelSize: 18
            }
        }
    }

    Flickable {
        parent: stateViews
        anchors.fill: parent
        visible: page.status !== "loading" && page.status !== "success" && page.status !== "empty"
        id: explore
        objectName: "tv_search_explore_region"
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
                visible: page.history.length > 0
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
                        DpadFocus.focusable: page.history.length > 0
                        DpadFocus.onSelected: {
                            if (page.search)
                                page.search.clearHistory()
                        }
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
                    model: page.history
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
                        DpadFocus.onSelected: page.searchFor(modelData)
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
                    model: page.exploreGenres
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
                        // The focus stays on the last two tiles rather than falling off the page.
                        DpadFocus.consumes: index >= page.exploreGenres.length - 2 ? [DpadFocus.Down] : []
                        DpadFocus.onSelected: SearchNavigation.openGenre(modelData.id, modelData.title)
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
}
