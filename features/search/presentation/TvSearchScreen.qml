import QtQuick
import Zentaphor

// The search tab on a television: an on-screen keyboard at the left types the query, the right side shows the
// recent searches and genres, or the results of the application-wide search holder.
Rectangle {
    id: page
    objectName: "TvSearchScreen"
    // The application-wide search face.
    required property SearchFace face
    // The text typed on this page; it changes only through the keyboard, a recent search or clearing.
    property string query: ""

    readonly property int status: face ? face.status : LoadStatus.Initial
    readonly property bool nothingFound: face ? face.nothingFound : false
    readonly property var history: face ? face.history : []

    color: AppTheme.background

    function onTvKeyPressed(label) {
        searchFor(TvSearchKeys.apply(query, label))
    }

    function clearSearch() {
        searchFor("")
    }

    // Makes `text` the query and sends it, also when it did not change.
    function searchFor(text) {
        query = text
        if (face)
            face.changeQuery(text)
    }

    // Opens a result: a person's page, else the title's page.
    function handleNavigation(row) {
        if (face)
            face.openResult(row)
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

            TvSearchQueryDisplay {
                x: 24
                width: parent.width - 48
                height: 52
                query: page.query
                onCleared: page.clearSearch()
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

        // One view per state kind; each keeps its identity (and its region's memory) across states.
        Item {
            id: resultsArea
            width: parent.width - leftColumn.width - 1
            height: parent.height

            TvSearchLoading {
                anchors.fill: parent
                anchors.leftMargin: 36
                anchors.rightMargin: 36
                visible: page.status === LoadStatus.Loading
            }

            TvSearchResults {
                anchors.fill: parent
                anchors.leftMargin: 36
                anchors.rightMargin: 36
                visible: page.status === LoadStatus.Loaded && !page.nothingFound
                search: page.face
                onOpened: (row) => page.handleNavigation(row)
            }

            TvSearchNoResults {
                anchors.fill: parent
                anchors.leftMargin: 36
                anchors.rightMargin: 36
                visible: page.status === LoadStatus.Loaded && page.nothingFound
                query: page.face ? page.face.query : ""
            }

            TvSearchExplore {
                anchors.fill: parent
                anchors.leftMargin: 36
                anchors.rightMargin: 36
                visible: page.status === LoadStatus.Initial || page.status === LoadStatus.Error
                history: page.history
                genres: SearchNavigation.exploreGenres
                onRecentChosen: (text) => page.searchFor(text)
                onHistoryCleared: {
                    if (page.face)
                        page.face.clearHistory()
                }
            }
        }
    }

    TvHeaderWidget {
        width: parent.width
        selectedIndex: 1
    }
}
