import QtQuick
import Zentaphor

// The sizes and colours of one person-page layout (television, desktop or mobile), which its sections read.
QtObject {
    // Focusable tiles, chips and biography card, and D-pad regions; no pinned bar.
    property bool television: false
    property real sidePadding
    // The narrowest the head and the grid get, whatever the window.
    property real minimumWidth: 200
    // Below the page's top: the grid's top margin (room for the television header).
    property real contentTop: 0
    // The loading skeleton's distance below the bar and `contentTop`.
    property real skeletonTop: 24

    // The pinned bar: its round back button (hover colour and hand cursor when `hoverable`) and the title.
    property real barHeight: 56
    property real backX
    property real backSize
    property bool hoverable: false
    property real barTitleX
    property real barTitleSize

    // The error text, at most `errorWidth` wide (0: as wide as the page less `errorInset`).
    property real errorInset: 48
    property real errorWidth: 0
    property real errorSize
    property color errorColor: AppTheme.textPrimary

    // The filmography grid: as many columns as fit at most `tileMaximum` wide, or `columns` when that is 0.
    property int columns: 0
    property real tileMaximum: 0
    property real columnSpacing
    property real rowSpacing
    // A poster's width over its height.
    property real aspectRatio
    property real cacheBuffer
    property real footer
    property bool clip: true
    property int bounds: Flickable.DragAndOvershootBounds
    property color focusColor: "white"

    // The head: the picture (with a drop shadow when `pictureShadow`) beside the name and the fact badges.
    property real headTop
    property real headBottom
    property real headSpacing
    property size picture
    property real pictureRadius
    property bool pictureShadow: false
    property real identitySpacing
    property real nameSize
    property int nameWeight: Font.ExtraBold
    property int nameLines: 2
    property real nameBottom: 0
    property real detailsSpacing
    property color textColor: AppTheme.textPrimary
    // The badges side by side, each at most `factWidth` wide, or one under the other (`factWidth` 0).
    property real factWidth: 0
    property real factSpacing

    // The biography: beside the picture under the badges, or under both; opened and closed by its toggle
    // ("toggle"), by the whole block ("block") or by the television card.
    property bool biographyBeside: false
    property string biographyTap: ""
    property real biographyHeadingSize
    property real biographySize
    property real biographyLineHeight
    property int biographyLines: 4
    property color biographyColor: AppTheme.textSecondary
    property real toggleSize

    // The Known For row.
    property real knownForSpacing
    property real knownForTitleSize
    property int knownForTitleWeight: Font.Bold
    property real knownForHeight
    property real knownForTileSpacing
    property real knownForTileWidth
    property bool knownForClip: true
    property int knownForBounds: Flickable.StopAtBounds

    // The filter chips: after the "Filmography" heading at the row's far end (`filmographyHeading`), or alone.
    property bool filmographyHeading: false
    property real filtersHeight: 0
    property real chipSpacing
    property bool wideLabels: false
}
