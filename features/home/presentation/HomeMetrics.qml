import QtQuick

// The sizes of one home layout (television, desktop or mobile) that its shared sections read: the hero's page
// dots and texts, and the catalogue rows.
QtObject {
    // Focusable poster tiles that open their title on a select, and white headings.
    property bool television: false
    // Rows with arrow buttons (DesktopMediaCarouselSection).
    property bool desktop: false
    property real sideInset

    // The hero's dots: `dotsBottom` above its foot, `dotsRight` from its right edge (below 0: centred).
    property real dotWidth
    property real currentDotWidth
    property real dotHeight
    property real dotsRight: -1
    property real dotsBottom

    // The shade over the hero's picture (HeroShade).
    property real shadeTop: 0.2
    property real shadeClearAt: 0.4
    property real shadeDarkAt: 0.8
    property real shadeDark: 0.85

    // The hero's texts: the rating pill, the type line and the title; gaps after the facts, after the overview
    // (shown only with `heroOverview`) and before the buttons.
    property real factsSpacing
    property real pillHeight
    property real pillRadius
    property real pillPadding
    property real pillSpacing
    property real pillOpacity: 0.45
    property bool pillBorder: false
    property real starSize
    property real ratingSize
    property real typeLineSize
    property int typeLineWeight: Font.Normal
    property color typeLineColor
    property real titleSize
    property int titleWeight
    property int titleLines: 2
    property real titleLineHeight: 1
    property color titleColor
    property bool heroOverview: false
    property real factsGap
    property real overviewGap
    property real actionsGap

    // A catalogue row: its name is `rowPrefix` and its key, its list's `listName`; the title `headingGap` above
    // the list; a shown row `rowGap` above the next.
    property string rowPrefix
    property string listName
    property real headingSize
    property color headingColor
    property real headingGap
    property real rowGap: 0
    property real tileWidth
    property real tileSpacing
    property int rowBounds: Flickable.DragAndOvershootBounds
}
