import QtQuick
import Zentaphor

// The filmography grid of the person layouts. It carries what its header and cells read, so they reach it through
// their view (`GridView.view as PersonCreditsGrid`), and tells the page what the header asks for. The header grows
// as the person arrives and the biography opens: a page at its top stays there.
GridView {
    id: grid
    property PersonDetailsFace face: null
    property string filter: "all"
    property bool biographyExpanded: false
    // The width the header and the columns share.
    property real usableWidth: 0
    property real tileWidth: 0
    property real tileHeight: 0

    signal biographyToggled()
    signal filterChosen(string value)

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
