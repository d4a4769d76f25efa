import QtQuick

// The sizes of one row of a title-page layout: the seasons, the cast or the similar titles.
QtObject {
    // "season", "cast" or "similar".
    property string kind
    // The row's name and its list's.
    property string name
    property string listName
    property string title
    // The heading's height (0: its text's) and the number of seasons at its end; such a heading shows also for a
    // series that lists only specials.
    property real headingHeight: 0
    property bool seasonCount: false
    property real topPadding: 0
    property real bottomPadding: 0
    property real listHeight
    property real spacing
    // From the list's top to the arrow buttons.
    property real arrowTop: 0

    property real tileWidth
    // 0: the tile's own.
    property real tileHeight: 0
    // A season tile: its poster's height and corners, the caption over the poster's foot when `overlay`.
    property real pictureHeight: 0
    property real radius: 0
    property bool overlay: false
    // A cast tile: the focus ring and the picture in it.
    property real ring: 0
    property real circle: 0
    property int iconSize: 0
    // The name's and the second line's (episodes, character) places and looks.
    property real nameY: 0
    property real secondY: 0
    property real nameSize
    property int nameWeight: Font.Normal
    property real secondSize: 0
    property color secondColor
    // After a season's number of episodes; none shown when empty.
    property string countSuffix: ""

    // The skeleton while the title loads: bars in place of the heading (else its text), `cells` cells of
    // `cellBars` `cellSpacing` apart, each `cellWidth` wide with its bars centred (0: as wide as its bars), the
    // cells `skeletonSpacing` apart; also shown for an empty row when `skeletonWhileEmpty`.
    property var headingBars: []
    property int cells: 0
    property var cellBars: []
    property real cellWidth: 0
    property real cellSpacing: 0
    property real skeletonSpacing: 0
    property bool skeletonWhileEmpty: false
}
