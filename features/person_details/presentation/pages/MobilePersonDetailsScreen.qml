import QtQuick
import QtQuick.Controls
import Zentaphor

// The person page in a narrow window: the picture beside the name and the stacked fact badges, the
// biography below (the whole block opens and closes it), the Known For row, the filter chips and a grid of
// three columns. The grid is the page's scroller, with everything above it as its header.
Item {
    id: layout
    objectName: "MobilePersonDetailsScreen"

    required property PersonDetailsFace face
    // The route's name, shown while the person loads.
    property string name: "Cast Member"
    // "all", "movies" or "tv"; kept across reloads of the same layout.
    property string filter: "all"
    property bool biographyExpanded: false

    readonly property int status: face ? face.status : LoadStatus.Initial
    readonly property real sidePadding: 16
    readonly property real usableWidth: Math.max(120, width - 2 * sidePadding)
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

    // The pinned bar: a 38 px round back button and the title.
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
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 38
            height: 38
            font.family: "Material Icons"
            font.pixelSize: 20
            text: "arrow_back"
            palette.buttonText: AppTheme.textPrimary
            background: Rectangle {
                radius: width / 2
                color: back.down ? AppTheme.surfaceContainer : AppTheme.surfaceElevated
            }
            onClicked: AppRouter.pop()
        }
        Text {
            objectName: "appBarTitle"
            x: 62
            width: bar.width - 62 - 16
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: AppTheme.textPrimary
            font.pixelSize: 18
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
            y: 56 + 16
            spacing: 16
            ShimmerBox { animation: shimmer; width: 110; height: 150; radius: 16 }
            Column {
                spacing: 12
                topPadding: 8
                ShimmerBox { animation: shimmer; width: 140; height: 22; radius: 6 }
                ShimmerBox { animation: shimmer; width: 100; height: 22; radius: 6 }
                ShimmerBox { animation: shimmer; width: 120; height: 22; radius: 6 }
            }
        }
    }

    // --- error -------------------------------------------------------------------------------------------------
    Column {
        objectName: "errorView"
        anchors.centerIn: parent
        width: parent.width - 48
        spacing: 12
        visible: layout.status === LoadStatus.Error

        Text {
            objectName: "errorText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            color: AppTheme.textPrimary
            font.pixelSize: 14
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

            readonly property int columns: 3
            readonly property real columnSpacing: 10
            readonly property real rowSpacing: 12
            tileWidth: (layout.usableWidth - columnSpacing * (columns - 1)) / columns
            tileHeight: tileWidth / 0.5

            x: layout.sidePadding
            y: 56
            width: layout.usableWidth + columnSpacing
            height: layout.height - 56
            clip: true
            boundsBehavior: Flickable.DragAndOvershootBounds
            cellWidth: tileWidth + columnSpacing
            cellHeight: tileHeight + rowSpacing
            cacheBuffer: 400
            face: layout.face
            filter: layout.filter
            biographyExpanded: layout.biographyExpanded
            usableWidth: layout.usableWidth
            onBiographyToggled: layout.biographyExpanded = !layout.biographyExpanded
            onFilterChosen: value => layout.selectFilter(value)
            model: layout.face && layout.status === LoadStatus.Loaded ? layout.face.credits(layout.filter) : null

            header: MobilePersonHeader {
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
                }
            }

            footer: Item {
                width: 1
                height: 48
            }
        }
    }
}
