import QtQuick
import Zentaphor

// The person page on a television, under the television header: the picture, the name and the stacked
// fact badges, the biography in a focusable card (it takes the focus once the person is loaded, opens and
// closes on select, and brings the page back to the top when focused), the Known For row and the grid of
// focusable posters, and the filter chips in their own D-pad region.
Rectangle {
    id: layout
    objectName: "TvPersonDetailsScreen"

    required property PersonDetailsFace face
    // "all", "movies" or "tv"; kept across reloads of the same layout.
    property string filter: "all"
    property bool biographyExpanded: false

    readonly property int status: face ? face.status : LoadStatus.Initial
    readonly property real sidePadding: 48
    readonly property real contentTop: 72
    readonly property real usableWidth: Math.max(200, width - 2 * sidePadding)
    readonly property alias grid: grid

    color: AppTheme.background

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
    // Back to the top of the page, once the current frame is done; a page at its top stays still.
    function scrollToTop() {
        toTopLater.restart()
    }
    Timer {
        id: toTopLater
        interval: 0
        onTriggered: {
            toTop.stop()
            if (Math.abs(grid.contentY - (grid.originY - grid.topMargin)) < 0.5)
                return
            toTop.from = grid.contentY
            toTop.to = grid.originY - grid.topMargin
            toTop.start()
        }
    }

    Component.onCompleted: request()

    NumberAnimation {
        id: toTop
        target: grid
        property: "contentY"
        duration: 200
        easing.type: Easing.OutCubic
    }

    // --- loading: still boxes, in a holder that takes the focus at once -----------------------------------
    Item {
        id: loadingHolder
        objectName: "loadingFocusHolder"
        anchors.fill: parent
        visible: layout.status === LoadStatus.Loading
        DpadFocus.focusable: true
        DpadFocus.autoFocus: true
        onVisibleChanged: if (visible) loadingFocusLater.restart()
        Timer {
            id: loadingFocusLater
            interval: 0
            onTriggered: loadingHolder.DpadFocus.requestFocus()
        }

        readonly property color boxColor: Qt.alpha(AppTheme.surfaceContainer, 0.5)

        Column {
            objectName: "skeleton"
            x: layout.sidePadding
            y: layout.contentTop + 24
            width: layout.usableWidth
            spacing: 28
            Row {
                spacing: 24
                Rectangle { width: 120; height: 175; radius: 14; color: loadingHolder.boxColor }
                Column {
                    spacing: 12
                    topPadding: 12
                    Rectangle { width: 220; height: 28; radius: 6; color: loadingHolder.boxColor }
                    Rectangle { width: 160; height: 18; radius: 6; color: loadingHolder.boxColor }
                    Rectangle { width: 140; height: 18; radius: 6; color: loadingHolder.boxColor }
                }
            }
            Column {
                width: parent.width
                spacing: 12
                Rectangle { width: 120; height: 18; radius: 4; color: loadingHolder.boxColor }
                Rectangle { width: parent.width; height: 14; radius: 4; color: loadingHolder.boxColor }
                Rectangle { width: Math.min(450, parent.width); height: 14; radius: 4; color: loadingHolder.boxColor }
            }
        }
    }

    // --- error -------------------------------------------------------------------------------------------------
    Column {
        objectName: "errorView"
        anchors.centerIn: parent
        width: Math.min(parent.width - 96, 640)
        spacing: 12
        visible: layout.status === LoadStatus.Error

        Text {
            objectName: "errorText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.7)
            font.pixelSize: 18
            text: layout.face ? layout.face.errorMessage : ""
        }
        Rectangle {
            id: retry
            objectName: "retryButton"
            anchors.horizontalCenter: parent.horizontalCenter
            width: retryText.implicitWidth + 48
            height: 48
            radius: 24
            color: DpadFocus.focused ? "white" : AppTheme.primary
            DpadFocus.focusable: true
            DpadFocus.onSelected: layout.request()
            onVisibleChanged: if (visible) retryFocusLater.restart()
            Timer {
                id: retryFocusLater
                interval: 0
                onTriggered: retry.DpadFocus.requestFocus()
            }
            Text {
                id: retryText
                anchors.centerIn: parent
                textFormat: Text.PlainText
                font.pixelSize: 16
                font.bold: true
                color: retry.DpadFocus.focused ? "black" : AppTheme.onPrimary
                text: "Retry"
            }
        }
    }

    // --- loaded ------------------------------------------------------------------------------------------------
    PersonCreditsGrid {
        id: grid
        objectName: "creditsGrid"

        readonly property int columns: 6
        readonly property real columnSpacing: 16
        readonly property real rowSpacing: 22
        tileWidth: (layout.usableWidth - columnSpacing * (columns - 1)) / columns
        tileHeight: tileWidth / 0.48

        visible: layout.status === LoadStatus.Loaded
        x: layout.sidePadding
        width: layout.usableWidth + columnSpacing
        height: layout.height
        topMargin: layout.contentTop
        boundsBehavior: Flickable.StopAtBounds
        cellWidth: tileWidth + columnSpacing
        cellHeight: tileHeight + rowSpacing
        cacheBuffer: 1200
        model: layout.face && layout.status === LoadStatus.Loaded ? layout.face.credits(layout.filter) : null

        header: TvPersonHeader {
            id: head
            // A view's header reaches the page through its view.
            readonly property TvPersonDetailsScreen page: GridView.view ? GridView.view.parent as TvPersonDetailsScreen : null
            width: page ? page.usableWidth : 0
            face: page ? page.face : null
            status: page ? page.status : LoadStatus.Initial
            filter: page ? page.filter : "all"
            biographyExpanded: page ? page.biographyExpanded : false
            onBiographyToggled: head.page.biographyExpanded = !head.page.biographyExpanded
            onFilterChosen: filter => head.page.selectFilter(filter)
            onBiographyFocused: head.page.scrollToTop()
        }

        delegate: Item {
            id: cell
            property mediaListModel noItem
            required property var model
            required property int index
            // A cell reaches the page through its view.
            readonly property TvPersonDetailsScreen page: GridView.view ? GridView.view.parent as TvPersonDetailsScreen : null
            width: page ? page.grid.cellWidth : 0
            height: page ? page.grid.cellHeight : 0
            MediaPosterTile {
                id: creditTile
                objectName: "creditTile_" + cell.index
                width: cell.page ? cell.page.grid.tileWidth : 0
                height: cell.page ? cell.page.grid.tileHeight : 0
                television: true
                item: cell.page ? cell.page.face.media(cell.model.key) : cell.noItem
                isFocused: DpadFocus.focused
                DpadFocus.focusable: true
                DpadFocus.onSelected: creditTile.open()
            }
        }

        footer: Item {
            width: 1
            height: 60
        }
    }

    TvHeaderWidget {
        width: parent.width
        selectedIndex: -1
    }
}
