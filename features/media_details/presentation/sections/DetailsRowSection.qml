import QtQuick
import Zentaphor

// One row of the title page with its skeleton: the row while it has tiles (a series that lists only specials
// shows the seasons heading alone where it counts the seasons), the skeleton in its place while the title loads
// where the layout draws skeletons.
Column {
    id: section

    required property MediaDetailsFace face
    required property DetailsMetrics metrics
    required property DetailsRowMetrics spec
    property ShimmerAnimation animation: null
    property MediaDetailsActions pageActions: null

    readonly property alias row: shownRow
    readonly property KeyedListModel model: spec.kind === "season" ? face.seasons
                                            : spec.kind === "cast" ? face.cast : face.similarTitles
    // The seasons row is a series' only.
    readonly property bool fits: spec.kind !== "season" || face.isSeries

    // One of the row's tiles took the focus.
    signal rowFocused(Item row)

    DetailsSectionLoader {
        width: section.width
        section: section
        lazy: section.metrics.lazyRows
        shown: section.fits && section.metrics.shimmer
               && (section.face.loading || (section.spec.skeletonWhileEmpty && section.model.count === 0))
        sourceComponent: Component {
            DetailsRowSkeleton {
                readonly property DetailsRowSection rowSection: (parent as DetailsSectionLoader).section as DetailsRowSection
                metrics: rowSection.metrics
                spec: rowSection.spec
                animation: rowSection.animation
            }
        }
    }
    DetailsSectionLoader {
        id: shownRow
        width: section.width
        section: section
        lazy: section.metrics.lazyRows
        shown: section.fits && (section.spec.seasonCount ? section.face.hasSeasons : section.model.count > 0)
        sourceComponent: Component {
            DetailsRow {
                id: row
                readonly property DetailsSectionLoader loader: parent as DetailsSectionLoader
                readonly property DetailsRowSection rowSection: loader.section as DetailsRowSection
                metrics: rowSection.metrics
                spec: rowSection.spec
                model: rowSection.model
                reached: loader.reached
                pageActions: rowSection.pageActions
                trailing: rowSection.spec.seasonCount ? rowSection.face.seasonCount : ""
                onCellFocused: rowSection.rowFocused(row)
            }
        }
    }
}
