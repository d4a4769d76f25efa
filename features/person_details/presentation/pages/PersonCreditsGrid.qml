import QtQuick
import Zentaphor

// The filmography grid of the person layouts. It carries what its header and cells read, so they reach it through
// their view (`GridView.view as PersonCreditsGrid`), and tells the page what the header asks for.
GridView {
    property PersonDetailsFace face: null
    property string filter: "all"
    property bool biographyExpanded: false
    // The width the header and the columns share.
    property real usableWidth: 0
    property real tileWidth: 0
    property real tileHeight: 0

    signal biographyToggled()
    signal filterChosen(string value)
}
