import QtQuick
import Zentaphor

// What the credits grid's header, cells and footer read (PersonCreditsGrid puts them together): the layout, its
// metrics and the sizes of the columns. The header grows as the person arrives and the biography opens: a page
// at its top stays there.
GridView {
    id: grid

    // The layout: the face, the filter and whether the biography is open.
    required property PersonDetailsView view
    required property PersonMetrics metrics
    readonly property PersonDetailsFace face: view.face
    readonly property int status: view.status
    // The width the header and the columns share.
    readonly property real usableWidth: Math.max(metrics.minimumWidth, view.width - 2 * metrics.sidePadding)
    readonly property int columns: metrics.tileMaximum > 0
        ? Math.max(1, Math.ceil((usableWidth + metrics.columnSpacing) / (metrics.tileMaximum + metrics.columnSpacing)))
        : metrics.columns
    readonly property real tileWidth: (usableWidth - metrics.columnSpacing * (columns - 1)) / columns
    readonly property real tileHeight: tileWidth / metrics.aspectRatio
    // The height of the person's head, which the header keeps room for.
    property real headHeight: 0

    objectName: "creditsGrid"
    x: metrics.sidePadding
    width: usableWidth + metrics.columnSpacing
    topMargin: metrics.contentTop
    clip: metrics.clip
    boundsBehavior: metrics.bounds
    cellWidth: tileWidth + metrics.columnSpacing
    cellHeight: tileHeight + metrics.rowSpacing
    cacheBuffer: metrics.cacheBuffer
    model: face && status === LoadStatus.Loaded ? face.credits(view.filter) : null

    // The grid starts again from its top when its list changes: the page keeps its place, within its new end.
    function selectFilter(value) {
        const y = contentY
        view.filter = value
        forceLayout()
        const bottom = originY + contentHeight + bottomMargin - height
        contentY = Math.max(originY - topMargin, Math.min(y, bottom))
    }

    property bool atTop: true
    // The header's height when the place was last kept. The view moves its content itself as its header
    // changes size (to its end, when that is near): such a move is not the user's and leaves atTop alone.
    property real keptHeaderHeight: 0
    function keepTop() {
        keptHeaderHeight = headerItem ? headerItem.height : 0
        if (atTop)
            contentY = originY - topMargin
    }
    onContentYChanged: {
        if ((headerItem ? headerItem.height : 0) === keptHeaderHeight)
            atTop = contentY <= originY - topMargin + 0.5
    }
    Timer {
        id: keepTopLater
        interval: 0
        onTriggered: grid.keepTop()
    }
    onHeaderItemChanged: keptHeaderHeight = headerItem ? headerItem.height : 0
    Connections {
        target: grid.headerItem
        function onHeightChanged() { keepTopLater.restart() }
    }
}
