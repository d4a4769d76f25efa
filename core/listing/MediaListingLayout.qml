import QtQuick
import QtQuick.Controls
import Zentaphor

// One layout of a catalogue listing page (mobile, or desktop when `desktop` is set): a collapsing hero made
// from the first title, the pinned films/series switch with the number of titles loaded, and a grid of poster
// tiles that loads further pages near its end. It starts the listing when it is made, so a layout swapped in by
// a resize starts again from page 1.
Item {
    id: layout

    // The listing's face (GenreMediaFace or NetworkMediaFace), which keeps the listing's key.
    property var face: null
    property string title
    // The type shown as selected before the first loaded state.
    property string defaultType: "movie"
    // The switch's tabs, left to right: [{label, type}].
    property var tabs: []
    // The empty view's icon (a "Material Icons" ligature).
    property string emptyIcon: "movie_filter"
    property bool desktop: false

    readonly property var metrics: desktop ? {
        headerExpanded: 400, headerCollapsed: 56, heroTopShade: 0.4,
        heroLeft: 42, heroRight: 300, heroBottom: 28,
        badgeSize: 12, heroTitleSize: 42, heroTitleWeight: Font.Black, heroTitleLines: 1, overviewSize: 15,
        switchHeight: 72, tabLabelSize: 14, countSuffix: " Titles Available", countSize: 14,
        sidePadding: 42, rowSpacing: 24, columnSpacing: 24, aspectRatio: 0.52, skeletonCells: 12,
        firstBar: Qt.size(90, 13), secondBar: Qt.size(50, 10), bottomSpace: 100,
        emptyIconSize: 64, emptyTextSize: 16, emptyTextWeight: Font.DemiBold, errorTextSize: 15
    } : {
        headerExpanded: 340, headerCollapsed: 56, heroTopShade: 0.6,
        heroLeft: 18, heroRight: 18, heroBottom: 16,
        badgeSize: 11, heroTitleSize: 22, heroTitleWeight: Font.ExtraBold, heroTitleLines: 1, overviewSize: 12,
        switchHeight: 56, tabLabelSize: 13, countSuffix: " Titles", countSize: 13,
        sidePadding: 16, rowSpacing: 14, columnSpacing: 10, aspectRatio: 0.5, skeletonCells: 9,
        firstBar: Qt.size(75, 11), secondBar: Qt.size(45, 9), bottomSpace: 60,
        emptyIconSize: 56, emptyTextSize: 14, emptyTextWeight: Font.Medium, errorTextSize: 14
    }

    readonly property string status: face ? face.status : "initial"
    readonly property int itemCount: face ? face.items.count : 0
    readonly property string currentType: status === "loaded" ? face.mediaType : defaultType
    // What the grid shows: "items", "skeleton" or "none" (the footer then shows the empty or error view).
    readonly property string gridMode: status === "loading" ? "skeleton"
                                        : (status === "loaded" && itemCount > 0 ? "items" : "none")
    // The first title, which the hero shows; null without one.
    property var heroItem: null
    // The mobile bar shows the title once the page has scrolled past 240.
    property bool showTitle: false
    property real shimmer

    // Scroll offset from the top of the page: negative while pulled down past the top.
    readonly property real offset: grid.contentY - grid.originY
    readonly property real headerHeight: Math.max(metrics.headerCollapsed, metrics.headerExpanded - offset)
    readonly property real collapse: Math.max(0, Math.min(1, offset / (metrics.headerExpanded - metrics.headerCollapsed)))

    function fetchInitial() {
        if (face)
            face.fetchInitial()
    }
    function changeType(mediaType) {
        if (face)
            face.changeType(mediaType)
    }
    function refreshHero() {
        heroItem = status === "loaded" && itemCount > 0 ? face.itemAt(0) : null
    }
    function onScroll() {
        // Read from the view: the bound offset may not have caught up with the move yet.
        const position = grid.contentY - grid.originY
        if (!desktop) {
            const show = position > 240
            if (show !== showTitle)
                showTitle = show
        }
        if (position >= grid.maxExtent() - 400) {
            if (face)
                face.loadMore()
        }
    }

    Component.onCompleted: {
        refreshHero()
        fetchInitial()
    }

    Connections {
        target: layout.face
        function onStateChanged() { layout.refreshHero() }
    }

    NumberAnimation on shimmer {
        from: 0
        to: 1
        duration: 1400
        loops: Animation.Infinite
        running: layout.visible && layout.gridMode === "skeleton"
    }

    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
    }

    GridView {
        id: grid
        objectName: "listingGrid"

        readonly property real inset: layout.metrics.sidePadding - layout.metrics.columnSpacing / 2
        readonly property real usable: layout.width - 2 * layout.metrics.sidePadding
        readonly property int columns: layout.desktop
            ? Math.max(1, Math.ceil(usable / (180 + layout.metrics.columnSpacing)))
            : 3
        readonly property real tileWidth: Math.max(1, (usable - layout.metrics.columnSpacing * (columns - 1)) / columns)
        readonly property real tileHeight: tileWidth / layout.metrics.aspectRatio

        // The largest scroll offset, from the rows: contentHeight catches up with appended rows only later.
        function maxExtent() {
            const rows = Math.ceil(count / columns)
            const footer = footerItem ? footerItem.height : 0
            return layout.metrics.headerExpanded + layout.metrics.switchHeight + rows * cellHeight + footer - height
        }

        x: inset
        width: layout.width - 2 * inset
        height: layout.height
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.DragAndOvershootBounds
        cellWidth: tileWidth + layout.metrics.columnSpacing
        cellHeight: tileHeight + layout.metrics.rowSpacing
        cacheBuffer: 400
        model: layout.gridMode === "items" ? layout.face.items
               : (layout.gridMode === "skeleton" ? layout.metrics.skeletonCells : 0)

        onContentYChanged: layout.onScroll()
        onDragEnded: {
            if (contentY - originY < -80)
                layout.fetchInitial()
        }

        header: Item {
            width: grid.width
            height: layout.metrics.headerExpanded + layout.metrics.switchHeight
        }

        delegate: Item {
            id: cell
            required property int index
            required property var model
            width: grid.cellWidth
            height: grid.cellHeight

            Loader {
                x: layout.metrics.columnSpacing / 2
                width: grid.tileWidth
                height: grid.tileHeight
                sourceComponent: layout.gridMode === "items" ? tileComponent : skeletonComponent
            }

            Component {
                id: tileComponent
                ListingPosterTile {
                    objectName: "posterTile"
                    item: layout.face && cell.model.key !== undefined ? layout.face.itemAt(cell.index) : undefined
                    title: cell.model.title ?? ""
                    posterUrl: cell.model.posterUrl ?? ""
                    rating: cell.model.rating ?? ""
                    year: cell.model.year ?? ""
                    focusColor: layout.desktop ? AppTheme.primary : "white"
                }
            }
            Component {
                id: skeletonComponent
                ListingShimmerCell {
                    objectName: "skeletonCell"
                    shimmer: layout.shimmer
                    firstBar: layout.metrics.firstBar
                    secondBar: layout.metrics.secondBar
                }
            }
        }

        footer: Item {
            width: grid.width
            height: layout.gridMode === "items" ? layout.metrics.bottomSpace
                  : (layout.gridMode === "none" && layout.status !== "initial"
                     ? Math.max(240, grid.height - layout.metrics.headerExpanded - layout.metrics.switchHeight) : 0)

            CircularIndicatorLoading {
                objectName: "loadingMoreIndicator"
                anchors.centerIn: parent
                width: 32
                height: 32
                visible: layout.gridMode === "items" && layout.face.isLoadingMore
            }

            Column {
                objectName: "emptyView"
                anchors.centerIn: parent
                width: parent.width - 32
                spacing: 12
                visible: layout.status === "loaded" && layout.itemCount === 0

                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    font.family: "Material Icons"
                    font.pixelSize: layout.metrics.emptyIconSize
                    color: Qt.alpha(AppTheme.textSecondary, 0.3)
                    text: layout.emptyIcon
                }
                Text {
                    objectName: "emptyText"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    color: AppTheme.textSecondary
                    font.pixelSize: layout.metrics.emptyTextSize
                    font.weight: layout.metrics.emptyTextWeight
                    textFormat: Text.PlainText
                    text: "No titles available in " + layout.title
                }
            }

            Column {
                objectName: "errorView"
                anchors.centerIn: parent
                width: parent.width - 32
                spacing: 12
                visible: layout.status === "error"

                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    font.family: "Material Icons"
                    font.pixelSize: 48
                    color: "#FF8A80"
                    text: "error_outline"
                }
                Text {
                    objectName: "errorText"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    color: AppTheme.textPrimary
                    font.pixelSize: layout.metrics.errorTextSize
                    textFormat: Text.PlainText
                    text: layout.face ? layout.face.errorMessage : ""
                }
                FilledButton {
                    objectName: "retryButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Retry"
                    onClicked: layout.fetchInitial()
                }
            }
        }
    }

    // The hero: the first title's backdrop (else its poster) under a shade, with the listing's badge, the
    // title and its overview. It shrinks to the bar as the page scrolls and stretches when pulled.
    Item {
        id: hero
        objectName: "hero"
        width: layout.width
        height: layout.headerHeight
        clip: true

        readonly property string picture: layout.heroItem
            ? (layout.heroItem.backdropUrl !== "" ? layout.heroItem.backdropUrl : layout.heroItem.posterUrl) : ""

        Rectangle {
            anchors.fill: parent
            color: AppTheme.surfaceElevated
            visible: hero.picture === ""
        }
        NetworkImage {
            objectName: "heroPicture"
            anchors.fill: parent
            visible: hero.picture !== ""
            url: hero.picture
            errorView: Component {
                Rectangle { color: AppTheme.surfaceContainer }
            }
        }
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.alpha(AppTheme.background, layout.metrics.heroTopShade) }
                GradientStop { position: 0.4; color: "transparent" }
                GradientStop { position: 0.78; color: Qt.alpha(AppTheme.background, 0.85) }
                GradientStop { position: 1; color: AppTheme.background }
            }
        }

        Column {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: layout.metrics.heroLeft
            anchors.rightMargin: layout.metrics.heroRight
            anchors.bottomMargin: layout.metrics.heroBottom
            spacing: 8
            opacity: 1 - layout.collapse

            Rectangle {
                width: badgeText.implicitWidth + 16
                height: badgeText.implicitHeight + 6
                radius: 6
                color: AppTheme.primary
                Text {
                    id: badgeText
                    objectName: "heroBadge"
                    anchors.centerIn: parent
                    color: "#0B0F0C"
                    font.pixelSize: layout.metrics.badgeSize
                    font.weight: Font.ExtraBold
                    textFormat: Text.PlainText
                    text: layout.title.toUpperCase()
                }
            }
            Text {
                objectName: "heroTitle"
                width: parent.width
                color: AppTheme.textPrimary
                font.pixelSize: layout.metrics.heroTitleSize
                font.weight: layout.metrics.heroTitleWeight
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: layout.metrics.heroTitleLines
                text: layout.heroItem && layout.heroItem.title !== "" ? layout.heroItem.title : "Explore " + layout.title
            }
            Text {
                objectName: "heroOverview"
                width: parent.width
                visible: text !== ""
                color: AppTheme.textSecondary
                font.pixelSize: layout.metrics.overviewSize
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                maximumLineCount: 2
                text: layout.heroItem ? layout.heroItem.overview : ""
            }
        }

        // The bar: back button and title over a ground that fills in as the hero collapses.
        Rectangle {
            width: parent.width
            height: layout.metrics.headerCollapsed
            color: Qt.alpha(AppTheme.background, layout.collapse >= 1 ? 1 : layout.collapse * 0.9)

            RoundButton {
                id: backButton
                objectName: "backButton"
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                width: 38
                height: 38
                flat: !layout.desktop
                font.family: "Material Icons"
                font.pixelSize: 20
                text: "arrow_back"
                palette.buttonText: AppTheme.textPrimary
                background: Rectangle {
                    radius: width / 2
                    color: backButton.down || backButton.hovered ? Qt.alpha(AppTheme.surfaceElevated, 0.95)
                                                                 : Qt.alpha(AppTheme.background, 0.55)
                }
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                onClicked: AppRouter.pop()
            }
            Text {
                objectName: "barTitle"
                anchors.left: backButton.right
                anchors.leftMargin: 12
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                color: AppTheme.textPrimary
                font.pixelSize: 20
                font.weight: layout.desktop ? Font.ExtraBold : Font.Bold
                textFormat: Text.PlainText
                elide: Text.ElideRight
                text: layout.title
                opacity: layout.desktop || layout.showTitle ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 200 } }
            }
        }
    }

    // The pull-to-refresh mark, shown while the page is pulled down past its top.
    Rectangle {
        objectName: "refreshMark"
        anchors.horizontalCenter: parent.horizontalCenter
        y: layout.metrics.headerCollapsed + 8
        width: 36
        height: 36
        radius: 18
        color: AppTheme.surfaceContainer
        visible: layout.offset < -8
        opacity: Math.min(1, -layout.offset / 80)
        Text {
            anchors.centerIn: parent
            font.family: "Material Icons"
            font.pixelSize: 22
            color: AppTheme.primary
            rotation: -layout.offset * 3
            text: "refresh"
        }
    }

    // The pinned switch row: the tabs and the number of titles loaded.
    Rectangle {
        id: switchRow
        objectName: "switchRow"
        y: layout.headerHeight
        width: layout.width
        height: layout.metrics.switchHeight
        color: AppTheme.background

        Rectangle {
            anchors.left: parent.left
            anchors.leftMargin: layout.metrics.sidePadding
            anchors.verticalCenter: parent.verticalCenter
            width: tabRow.implicitWidth + 8
            height: tabRow.implicitHeight + 8
            radius: height / 2
            color: AppTheme.surfaceContainer
            border.color: Qt.alpha(AppTheme.outline, 0.3)

            Row {
                id: tabRow
                anchors.centerIn: parent
                spacing: 4
                Repeater {
                    model: layout.tabs
                    delegate: Rectangle {
                        id: tab
                        required property var modelData
                        readonly property bool selected: modelData.type === layout.currentType
                        objectName: "tab_" + modelData.type
                        width: tabLabel.implicitWidth + 32
                        height: tabLabel.implicitHeight + 16
                        radius: height / 2
                        color: selected ? AppTheme.primary : "transparent"
                        Behavior on color { ColorAnimation { duration: 200 } }

                        Text {
                            id: tabLabel
                            anchors.centerIn: parent
                            font.pixelSize: layout.metrics.tabLabelSize
                            font.weight: tab.selected ? Font.Bold : Font.Medium
                            color: tab.selected ? "#0B0F0C" : AppTheme.textSecondary
                            textFormat: Text.PlainText
                            text: tab.modelData.label
                            Behavior on color { ColorAnimation { duration: 200 } }
                        }
                        HoverHandler { cursorShape: layout.desktop ? Qt.PointingHandCursor : Qt.ArrowCursor }
                        TapHandler { onTapped: layout.changeType(tab.modelData.type) }
                    }
                }
            }
        }

        Text {
            objectName: "countText"
            anchors.right: parent.right
            anchors.rightMargin: layout.metrics.sidePadding
            anchors.verticalCenter: parent.verticalCenter
            visible: layout.status === "loaded"
            color: AppTheme.textSecondary
            font.pixelSize: layout.metrics.countSize
            font.weight: Font.DemiBold
            textFormat: Text.PlainText
            text: layout.itemCount + layout.metrics.countSuffix
        }
    }
}
