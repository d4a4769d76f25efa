pragma ComponentBehavior: Bound

import QtQuick
import Zentaphor

// A row of the title page: its heading over a horizontal list of the row's tiles (seasons, cast or similar
// titles). The list makes its tiles only while the row shows, once `reached`. With the layout's arrows, buttons
// scroll it by 500: before the first scroll the left arrow is hidden and the right one shown, also when the row
// fits. On a television the row is a D-pad region and its tiles take the focus.
Item {
    id: row

    required property DetailsMetrics metrics
    required property DetailsRowMetrics spec
    property KeyedListModel model: null
    property MediaDetailsActions pageActions: null
    property bool reached: true
    // After the heading, at its end (the number of seasons).
    property string trailing: ""
    // One of its tiles took the focus.
    signal cellFocused()

    property bool showLeftArrow: false
    property bool showRightArrow: true

    readonly property alias list: list
    readonly property real offset: list.contentX - list.originX
    readonly property real maxScrollExtent: Math.max(0, list.contentWidth - list.width)

    objectName: spec.name
    implicitHeight: column.implicitHeight
    DpadFocus.region: metrics.television ? spec.name : ""

    function scrollBy(delta) {
        scroller.stop()
        scroller.to = HomeViewRules.scrollTarget(offset, delta, maxScrollExtent) + list.originX
        scroller.start()
    }

    Column {
        id: column
        width: row.width
        spacing: row.metrics.rowGap
        topPadding: row.spec.topPadding
        bottomPadding: row.spec.bottomPadding

        Item {
            x: row.metrics.rowInset
            width: row.width - 2 * row.metrics.rowInset
            height: row.spec.headingHeight > 0 ? row.spec.headingHeight : heading.implicitHeight
            Text {
                id: heading
                objectName: "sectionHeading"
                text: row.spec.title
                textFormat: Text.PlainText
                color: row.metrics.rowHeadingColor
                font.pixelSize: row.metrics.rowHeadingSize
                font.weight: row.metrics.rowHeadingWeight
            }
            Text {
                objectName: "seasonCount"
                visible: row.trailing !== ""
                anchors.right: parent.right
                text: row.trailing
                textFormat: Text.PlainText
                color: AppTheme.textSecondary
                font.pixelSize: 13
            }
        }

        ListView {
            id: list
            objectName: row.spec.listName
            visible: row.model !== null && row.model.count > 0
            width: row.width
            height: row.spec.listHeight
            leftMargin: row.metrics.rowInset
            rightMargin: row.metrics.rowInset
            orientation: ListView.Horizontal
            spacing: row.spec.spacing
            boundsBehavior: row.metrics.rowBounds
            // Nothing made ahead of a lazy row's view (320: the view's own default).
            cacheBuffer: row.metrics.lazyRows ? 0 : 320
            model: row.visible && row.reached ? row.model : null
            delegate: row.spec.kind === "season" ? seasonTile : row.spec.kind === "cast" ? castTile : similarTile

            onContentXChanged: {
                if (!row.metrics.rowArrows || list.width <= 0)
                    return
                const flags = HomeViewRules.arrowFlags(row.offset, row.maxScrollExtent)
                row.showLeftArrow = flags.left
                row.showRightArrow = flags.right
            }

            NumberAnimation {
                id: scroller
                target: list
                property: "contentX"
                duration: 400
                easing.type: Easing.InOutCubic
            }
        }
    }

    CarouselArrowButton {
        objectName: "leftArrow"
        icon: "chevron_left"
        x: 12
        y: list.y + row.spec.arrowTop
        visible: row.metrics.rowArrows && row.showLeftArrow
        onActivated: row.scrollBy(-500)
    }
    CarouselArrowButton {
        objectName: "rightArrow"
        icon: "chevron_right"
        x: row.width - width - 12
        y: list.y + row.spec.arrowTop
        visible: row.metrics.rowArrows && row.showRightArrow
        onActivated: row.scrollBy(500)
    }

    Component {
        id: seasonTile
        DetailsSeasonTile {
            id: season
            metrics: row.metrics
            spec: row.spec
            onActivated: row.pageActions.openEpisodes(season.seasonNumber)
            onCellFocused: row.cellFocused()
        }
    }
    Component {
        id: castTile
        DetailsCastTile {
            id: member
            metrics: row.metrics
            spec: row.spec
            onActivated: row.pageActions.openPerson(member.id, member.name, member.profileUrl)
            onCellFocused: row.cellFocused()
        }
    }
    Component {
        id: similarTile
        DetailsSimilarTile {
            metrics: row.metrics
            spec: row.spec
            onCellFocused: row.cellFocused()
        }
    }
}
