import QtQuick
import QtQuick.Controls
import Zentaphor

// The person page in a wide window: a large picture beside the name, the fact badges and the biography, the
// Known For row, and the filmography grid under its heading with the filter chips at the far end. The grid is
// the page's scroller, with everything above it as its header, so its tiles are made as they scroll in.
Item {
    id: layout
    objectName: "DesktopPersonDetailsScreen"

    required property PersonDetailsFace face
    // The route's name, shown while the person loads.
    property string name: "Cast Member"
    // "all", "movies" or "tv"; kept across reloads of the same layout.
    property string filter: "all"
    property bool biographyExpanded: false

    readonly property int status: face ? face.status : LoadStatus.Initial
    readonly property real sidePadding: 40
    readonly property real usableWidth: Math.max(200, width - 2 * sidePadding)
    readonly property alias grid: grid

    function request() {
        if (face)
            face.load()
    }
    // The grid starts again from its top when its list changes: the page keeps its place, within its new end.
    function selectFilter(value) {
        const y = grid.contentY
        filter = value
        grid.forceLayout()
        const bottom = grid.originY + grid.contentHeight + grid.bottomMargin - grid.height
        grid.contentY = Math.max(grid.originY - grid.topMargin, Math.min(y, bottom))
    }

    Component.onCompleted: request()

    ShimmerAnimation {
        id: shimmer
        running: layout.status === LoadStatus.Loading && layout.visible
    }

    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
    }

    // The pinned bar: a round back button in its 70 px leading area and the title.
    component AppBar: Rectangle {
        id: bar
        property string title
        width: parent ? parent.width : 0
        height: 56
        color: AppTheme.background
        z: 2

        RoundButton {
            id: back
            objectName: "backButton"
            x: (70 - width) / 2
            anchors.verticalCenter: parent.verticalCenter
            width: 40
            height: 40
            font.family: "Material Icons"
            font.pixelSize: 20
            text: "arrow_back"
            palette.buttonText: AppTheme.textPrimary
            background: Rectangle {
                radius: width / 2
                color: back.down || back.hovered ? AppTheme.surfaceContainer : AppTheme.surfaceElevated
            }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            onClicked: AppRouter.pop()
        }
        Text {
            objectName: "appBarTitle"
            x: 70
            width: bar.width - 70 - 16
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: AppTheme.textPrimary
            font.pixelSize: 20
            font.weight: Font.Bold
            text: bar.title
        }
    }

    // --- loading ---------------------------------------------------------------------------------------------
    Item {
        objectName: "loadingView"
        anchors.fill: parent
        visible: layout.status === LoadStatus.Loading

        AppBar { title: layout.name }

        Row {
            objectName: "skeleton"
            x: layout.sidePadding
            y: 56 + 24
            spacing: 32
            ShimmerBox { animation: shimmer; width: 200; height: 295; radius: 20 }
            Column {
                width: layout.usableWidth - 232
                spacing: 16
                ShimmerBox { animation: shimmer; width: 300; height: 40; radius: 8 }
                Row {
                    spacing: 12
                    ShimmerBox { animation: shimmer; width: 140; height: 32; radius: 10 }
                    ShimmerBox { animation: shimmer; width: 160; height: 32; radius: 10 }
                }
                Item { width: 1; height: 8 }
                ShimmerBox { animation: shimmer; width: parent.width; height: 16; radius: 4 }
                ShimmerBox { animation: shimmer; width: parent.width; height: 16; radius: 4 }
                ShimmerBox { animation: shimmer; width: Math.min(400, parent.width); height: 16; radius: 4 }
            }
        }
    }

    // --- error -------------------------------------------------------------------------------------------------
    Column {
        objectName: "errorView"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 520)
        spacing: 12
        visible: layout.status === LoadStatus.Error

        Text {
            objectName: "errorText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            color: AppTheme.textPrimary
            font.pixelSize: 15
            text: layout.face ? layout.face.errorMessage : ""
        }
        FilledButton {
            objectName: "retryButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Retry"
            onClicked: layout.request()
        }
    }

    // --- loaded ------------------------------------------------------------------------------------------------
    Item {
        objectName: "loadedView"
        anchors.fill: parent
        visible: layout.status === LoadStatus.Loaded

        AppBar { title: layout.face ? layout.face.name : "" }

        PersonCreditsGrid {
            id: grid
            objectName: "creditsGrid"

            readonly property real spacing: 24
            readonly property int columns: Math.max(1, Math.ceil((layout.usableWidth + spacing) / (180 + spacing)))
            tileWidth: (layout.usableWidth - spacing * (columns - 1)) / columns
            tileHeight: tileWidth / 0.52

            x: layout.sidePadding
            y: 56
            width: layout.usableWidth + spacing
            height: layout.height - 56
            clip: true
            boundsBehavior: Flickable.DragAndOvershootBounds
            cellWidth: tileWidth + spacing
            cellHeight: tileHeight + spacing
            cacheBuffer: 600
            face: layout.face
            filter: layout.filter
            biographyExpanded: layout.biographyExpanded
            usableWidth: layout.usableWidth
            onBiographyToggled: layout.biographyExpanded = !layout.biographyExpanded
            onFilterChosen: value => layout.selectFilter(value)
            model: layout.face && layout.status === LoadStatus.Loaded ? layout.face.credits(layout.filter) : null

            header: DesktopPersonHeader {
                id: head
                // A view's header reaches the page's state through its view.
                readonly property PersonCreditsGrid view: GridView.view as PersonCreditsGrid
                width: view ? view.usableWidth : 0
                face: view ? view.face : null
                filter: view ? view.filter : "all"
                biographyExpanded: view ? view.biographyExpanded : false
                onBiographyToggled: if (head.view) head.view.biographyToggled()
                onFilterChosen: filter => { if (head.view) head.view.filterChosen(filter) }
            }

            delegate: Item {
                id: cell
                property mediaListModel noItem
                required property var model
                // A cell reaches the face and the sizes through its view.
                readonly property PersonCreditsGrid view: GridView.view as PersonCreditsGrid
                width: view ? view.cellWidth : 0
                height: view ? view.cellHeight : 0
                MediaPosterTile {
                    objectName: "creditTile"
                    width: cell.view ? cell.view.tileWidth : 0
                    height: cell.view ? cell.view.tileHeight : 0
                    item: cell.view && cell.view.face ? cell.view.face.media(cell.model.key) : cell.noItem
                    focusColor: AppTheme.primary
                }
            }

            footer: Item {
                width: 1
                height: 120
            }
        }
    }
}
