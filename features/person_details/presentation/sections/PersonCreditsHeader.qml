import QtQuick
import Zentaphor

// The credits grid's header: the room of the person's head, which the grid places over it.
Item {
    // Null while the header is being made and again as the grid goes.
    readonly property PersonCreditsView view: GridView.view as PersonCreditsView

    width: view ? view.usableWidth : 0
    height: view ? view.headHeight : 0
}
