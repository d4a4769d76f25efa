import QtQuick
import Zentaphor

// The sizes and colours of one title-page layout (television, desktop or mobile), which its sections read.
QtObject {
    // Focusable tiles and D-pad regions; plain placeholders; rows made from the start, hidden while empty.
    property bool television: false
    // Rows made (and their tiles) only once they show and come into the view.
    property bool lazyRows: false
    // The head's placeholders shimmer and the loading rows show skeletons.
    property bool shimmer: true

    // The backdrop behind the page (where the layout has one): a shade from the top, `topShade` strong, to
    // `midShade` at `midStop` and solid at `solidStop`; one from the left, `sideShade` at 0.5, clear at `clearStop`.
    property real topShade
    property real midStop
    property real midShade
    property real solidStop
    property real sideShade
    property real clearStop

    // The poster beside the facts (none when `poster` is false), its shadow: offset x, y and how much wider and
    // taller than the poster; a shimmer while it has no address.
    property bool poster: true
    property size posterSize
    property real posterRadius
    property rect posterShadow
    property real posterShadowRadius
    property color posterShadowColor
    property int posterDecodeWidth: 0
    property int posterIconSize
    property bool posterShimmer: false
    property real headSpacing

    // The facts column, centred beside the poster or from its top.
    property real factsSpacing
    property real factsTopPadding: 0
    property bool factsCentred: false
    property real headBottomSpace: 0

    // Each section's placeholder: bars {w, h, r} (see DetailsBars).
    property real titleSize
    property int titleWeight
    property color titleColor
    // 0: as many lines as it takes.
    property int titleLines: 0
    property var titleBars

    // The fact line: the rating (in a chip when `chipHeight` is set), then the type, year and length, a bullet
    // between them (a text of its own when `bulletApart`). Its items centred when `factItemsCentred`.
    property real factSpacing
    property real factLineHeight: 0
    property bool factItemsCentred: true
    property bool bulletApart: false
    property real factSize
    property int factWeight: Font.Normal
    property color factColor
    property real chipPadding: 0
    property real chipHeight: 0
    property real chipRadius: 0
    property color chipColor: "transparent"
    property real ratingSpacing
    property real starSize
    property real ratingSize
    property color ratingColor
    property var factBars

    property real genrePadding
    property real genreHeight
    property real genreRadius
    property color genreColor
    property color genreBorder
    property real genreTextSize
    property color genreTextColor
    property var genreBars

    // The overview: its heading (none when empty), at most `overviewWidth` wide, shortened to `overviewLines`
    // lines without its blank lines when `overviewPreview` (0: whole).
    property string overviewHeading: ""
    property real overviewWidth
    property bool overviewPreview: true
    property int overviewLines: 0
    property real overviewSize
    property color overviewColor
    property real overviewLineHeight
    property var overviewBars

    // The watch buttons: after the "facts" line or after the "overview" (none when empty); stretched to the
    // column's width when `stretchButtons`.
    property string buttonsAfter: ""
    property bool stretchButtons: false
    property real buttonSpacing
    property real buttonsTopPadding: 0
    property real buttonPadding
    property real buttonIconX
    property real watchlistIconSize
    property string watchlistLabel
    property color watchlistColor
    property color watchlistBorder
    property color watchlistListedBorder

    // The rows: heading style, inset of the heading and the list's ends, heading to list gap, list bounds.
    property real rowHeadingSize
    property int rowHeadingWeight
    property color rowHeadingColor
    property real rowInset: 0
    property real rowGap
    property int rowBounds: Flickable.DragAndOvershootBounds
    property bool rowArrows: false
    property bool handCursor: false
    property color tileTextColor
    property color focusColor
    property DetailsRowMetrics seasons
    property DetailsRowMetrics cast
    property DetailsRowMetrics similar
}
