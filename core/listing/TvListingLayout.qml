pragma ComponentBehavior: Bound

import QtQuick
import Zentaphor

// The television layout of a paged catalogue listing (genre or streaming network): a header row with the back
// button, the title and the two type tabs, the spotlight strip of the focused title, and an 8-column grid of
// focusable posters that asks for the next page when the focus comes near its end.
Rectangle {
    id: layout
    // The listing's face (GenreMediaFace or NetworkMediaFace).
    required property MediaListingFace face
    property string title
    // The twin's tabs, left to right: [{label, type}].
    property var tabs: []
    // The type shown before the first loaded state.
    property string defaultType: "movie"
    // The twin's grid key prefix ("tv_grid_" or "tv_network_grid_").
    property string gridKey: "tv_grid_"
    property string placeholderIcon: "movie"
    // The network twin scales the focused cell, bounces its grid and animates colours.
    property bool liveliness: false
    property bool loadingGridScrolls: true

    // The title shown in the strip, while `hasSpotlight`.
    property bool hasSpotlight: false
    property mediaListModel spotlightItem
    property string spotlightKey: ""

    readonly property int status: face ? face.status : LoadStatus.Initial
    readonly property string currentType: status === LoadStatus.Loaded && face ? face.mediaType : defaultType

    color: "#07090D"

    // Whether focusing the cell at `index` asks for the next page.
    function shouldLoadMore(index, count, loadingMore) {
        return count >= 10 && index >= count - 8 && !loadingMore
    }

    function setSpotlight(row) {
        hasSpotlight = row >= 0 && row < face.items.count
        spotlightItem = face.itemAt(row)
        spotlightKey = hasSpotlight ? Routes.locationOf(spotlightItem) : ""
    }

    function focusCell(index) {
        setSpotlight(index)
        if (shouldLoadMore(index, face.items.count, face.isLoadingMore))
            face.loadMore()
    }

    // Every new state: a loaded list keeps the spotlight when its title is still listed, else shows the
    // first title; loading clears it.
    function updateSpotlight() {
        if (!face)
            return
        if (face.status === LoadStatus.Loading) {
            setSpotlight(-1)
        } else if (face.status === LoadStatus.Loaded && face.items.count > 0) {
            for (let i = 0; i < face.items.count; ++i) {
                if (spotlightKey !== "" && Routes.locationOf(face.itemAt(i)) === spotlightKey)
                    return
            }
            setSpotlight(0)
        }
    }

    function openCell(index) {
        if (index >= 0 && index < face.items.count)
            Routes.openTitle(face.itemAt(index))
    }

    function selectTab(type) {
        if (type === currentType || !face)
            return
        face.changeType(type)
    }

    Connections {
        target: layout.face
        function onStateChanged() { layout.updateSpotlight() }
    }

    // A dark blue-grey at the top fading to near-black.
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            orientation: Gradient.Vertical
            GradientStop { position: 0.0; color: "#1B2230" }
            GradientStop { position: 0.6; color: "#0A0D12" }
            GradientStop { position: 1.0; color: "#050608" }
        }
    }

    Column {
        anchors.fill: parent
        anchors.margins: 36
        anchors.topMargin: 28
        spacing: 16

        Item {
            width: parent.width
            height: 48
            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 16
                Rectangle {
                    id: backButton
                    objectName: "backButton"
                    width: 44
                    height: 44
                    radius: 22
                    color: DpadFocus.focused ? "white" : Qt.rgba(1, 1, 1, 0.1)
                    Behavior on color { enabled: layout.liveliness; ColorAnimation { duration: 150 } }
                    DpadFocus.focusable: true
                    DpadFocus.onSelected: AppRouter.pop()
                    Text {
                        anchors.centerIn: parent
                        text: "arrow_back"
                        font.family: "Material Icons"
                        font.pixelSize: 22
                        color: backButton.DpadFocus.focused ? "black" : "white"
                    }
                }
                Text {
                    objectName: "listingTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    text: layout.title
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 24
                    font.weight: Font.Black
                }
            }
            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10
                Repeater {
                    model: layout.tabs
                    Rectangle {
                        id: tab
                        required property var modelData
                        readonly property bool selected: layout.currentType === modelData.type
                        objectName: "tab_" + modelData.type
                        width: tabLabel.implicitWidth + 32
                        height: 36
                        radius: 18
                        color: DpadFocus.focused ? "white" : Qt.rgba(1, 1, 1, selected ? 0.2 : 0.08)
                        Behavior on color { enabled: layout.liveliness; ColorAnimation { duration: 150 } }
                        DpadFocus.focusable: true
                        DpadFocus.onSelected: layout.selectTab(modelData.type)
                        Text {
                            id: tabLabel
                            anchors.centerIn: parent
                            text: tab.modelData.label
                            textFormat: Text.PlainText
                            color: tab.DpadFocus.focused ? "black" : "white"
                            font.pixelSize: 13
                            font.bold: true
                        }
                    }
                }
            }
        }

        Item {
            objectName: "spotlight"
            width: parent.width
            height: 48
            Column {
                visible: layout.hasSpotlight
                width: parent.width
                spacing: 4
                Row {
                    spacing: 10
                    Text {
                        objectName: "spotlightTitle"
                        text: layout.hasSpotlight && layout.spotlightItem.title.length > 0
                              ? layout.spotlightItem.title : "Untitled"
                        textFormat: Text.PlainText
                        color: "white"
                        font.pixelSize: 18
                        font.weight: Font.ExtraBold
                    }
                    Text {
                        objectName: "spotlightYear"
                        visible: text.length > 0
                        anchors.verticalCenter: parent.verticalCenter
                        text: layout.hasSpotlight ? layout.spotlightItem.year : ""
                        textFormat: Text.PlainText
                        color: Qt.rgba(1, 1, 1, 0.6)
                        font.pixelSize: 13
                    }
                    Row {
                        objectName: "spotlightRating"
                        visible: layout.hasSpotlight && layout.spotlightItem.voteAverage > 0
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 3
                        Text { text: "star"; font.family: "Material Icons"; font.pixelSize: 14; color: "#FFC107"
                            anchors.verticalCenter: parent.verticalCenter }
                        Text {
                            text: layout.hasSpotlight ? layout.spotlightItem.rating : ""
                            textFormat: Text.PlainText
                            color: "white"
                            font.pixelSize: 13
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                }
                Text {
                    objectName: "spotlightOverview"
                    width: parent.width
                    text: layout.hasSpotlight && layout.spotlightItem.overview.length > 0
                          ? layout.spotlightItem.overview : "No synopsis available."
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Qt.rgba(1, 1, 1, 0.5)
                    font.pixelSize: 12
                }
            }
        }

        // One view per state kind; the loaded grid is one per type, so a type switch builds a grid anew.
        Item {
            id: gridArea
            // A grid's cells carry the spacing after them: the last column's lies outside the page.
            width: parent.width + 14
            height: parent.height - 48 - 48 - 32
        }
    }

    // 8 columns, 14 between columns, 20 between rows, width to height 0.7.
    readonly property real cellWidth: (gridArea.width - 14 - 7 * 14) / 8
    readonly property real cellHeight: cellWidth / 0.7

    GridView {
        parent: gridArea
        anchors.fill: parent
        visible: layout.status === LoadStatus.Loading
        interactive: layout.loadingGridScrolls
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        cellWidth: layout.cellWidth + 14
        cellHeight: layout.cellHeight + 20
        model: 16
        delegate: Rectangle {
            width: layout.cellWidth
            height: layout.cellHeight
            radius: 10
            color: Qt.rgba(1, 1, 1, 0.05)
        }
    }

    Item {
        parent: gridArea
        anchors.fill: parent
        visible: layout.status === LoadStatus.Error
        Text {
            objectName: "listingError"
            anchors.centerIn: parent
            text: layout.face.errorMessage
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 16
        }
    }

    Item {
        parent: gridArea
        anchors.fill: parent
        visible: layout.status === LoadStatus.Loaded && layout.face.items.count === 0
        Text {
            objectName: "listingEmpty"
            anchors.centerIn: parent
            text: "No titles found."
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.5)
            font.pixelSize: 18
        }
    }

    Repeater {
        parent: gridArea
        model: layout.tabs
        GridView {
            id: grid
            required property var modelData
            readonly property bool shown: layout.status === LoadStatus.Loaded && layout.face.items.count > 0
                                          && layout.face.mediaType === modelData.type
            objectName: layout.gridKey + modelData.type
            visible: shown
            width: gridArea.width
            height: gridArea.height
            clip: true
            // Room for the focused cell's frame and scale.
            topMargin: 10
            bottomMargin: 10 + (layout.face.isLoadingMore ? grid.cellHeight : 0)
            boundsBehavior: layout.liveliness ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds
            cellWidth: layout.cellWidth + 14
            cellHeight: layout.cellHeight + 20
            model: shown ? layout.face.items : null
            delegate: Item {
                id: cell
                required property int index
                required property string posterUrl
                readonly property bool focused: DpadFocus.focused
                objectName: "cell_" + index
                width: layout.cellWidth
                height: layout.cellHeight
                z: focused ? 1 : 0
                scale: layout.liveliness && focused ? 1.08 : 1.0
                Behavior on scale { enabled: layout.liveliness; NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }
                DpadFocus.focusable: true
                DpadFocus.onSelected: layout.openCell(cell.index)
                DpadFocus.onFocusedChanged: if (DpadFocus.focused) layout.focusCell(cell.index)
                Rectangle {
                    anchors.fill: parent
                    radius: 10
                    color: Qt.rgba(1, 1, 1, 0.05)
                    // The fallback shows when there is no address or loading fails; nothing while it loads.
                    RoundedNetworkImage {
                        anchors.fill: parent
                        radius: 10
                        url: cell.posterUrl
                        decodeWidth: 200
                        fallbackIcon: layout.placeholderIcon
                        fallbackColor: Qt.rgba(1, 1, 1, 0.05)
                        fallbackIconColor: Qt.rgba(1, 1, 1, 0.3)
                    }
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 10
                    color: "transparent"
                    border.width: 2.5
                    border.color: cell.focused ? "white" : "transparent"
                }
            }
            // The next page's placeholders follow the titles, in the room the bottom margin leaves.
            Grid {
                parent: grid.contentItem
                y: Math.ceil(grid.count / 8) * grid.cellHeight
                objectName: "loadingMore"
                visible: layout.face.isLoadingMore
                columns: 8
                columnSpacing: 14
                rowSpacing: 20
                Repeater {
                    model: layout.face.isLoadingMore ? 8 : 0
                    Rectangle {
                        width: layout.cellWidth
                        height: layout.cellHeight
                        radius: 10
                        color: Qt.rgba(1, 1, 1, 0.05)
                        Rectangle {
                            anchors.centerIn: parent
                            width: 22
                            height: 22
                            radius: 11
                            color: "transparent"
                            border.width: 2
                            border.color: Qt.rgba(1, 1, 1, 0.2)
                        }
                    }
                }
            }
        }
    }
}
