import QtQuick
import Zentaphor

// The filmography grid of the person page, in the sizes of the layout's metrics, and the page's scroller: the
// person's head stands in its header's room, so the tiles are made as they scroll in.
PersonCreditsView {
    id: grid

    // The television biography card took the focus.
    signal biographyFocused()

    // The person's head, in the room the header keeps for it. It is the grid's own child, not the header: a
    // view's header is made before the view is attached to it and outlives it as the view goes.
    headHeight: head.height
    PersonHead {
        id: head
        parent: grid.contentItem
        x: grid.headerItem ? grid.headerItem.x : 0
        y: grid.headerItem ? grid.headerItem.y : 0
        width: grid.usableWidth
        face: grid.face
        metrics: grid.metrics
        filter: grid.view.filter
        biographyExpanded: grid.view.biographyExpanded
        onBiographyToggled: grid.view.biographyExpanded = !grid.view.biographyExpanded
        onFilterChosen: value => grid.selectFilter(value)
        onBiographyFocused: grid.biographyFocused()
    }
    header: PersonCreditsHeader {}
    delegate: PersonCreditCell {}
    footer: PersonCreditsFooter {}
}
