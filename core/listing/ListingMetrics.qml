import QtQuick

// The sizes of one listing layout (mobile or desktop).
QtObject {
    property real headerExpanded
    property real headerCollapsed: 56
    property real heroTopShade
    property real heroLeft
    property real heroRight
    property real heroBottom
    property real badgeSize
    property real heroTitleSize
    property int heroTitleWeight
    property int heroTitleLines: 1
    property real overviewSize
    property real switchHeight
    property real tabLabelSize
    property string countSuffix
    property real countSize
    property real sidePadding
    property real rowSpacing
    property real columnSpacing
    property real aspectRatio
    property int skeletonCells
    property size firstBar
    property size secondBar
    property real bottomSpace
    property real emptyIconSize
    property real emptyTextSize
    property int emptyTextWeight
    property real errorTextSize
}
