import QtQuick
import Zentaphor

// The room under the credits grid's last row.
Item {
    // Null while the footer is being made and again as the grid goes.
    readonly property PersonCreditsView view: GridView.view as PersonCreditsView

    width: 1
    height: view ? view.metrics.footer : 0
}
