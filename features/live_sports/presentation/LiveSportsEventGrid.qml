pragma ComponentBehavior: Bound
import QtQuick
import Zentaphor

// A chosen sport's events: columns at most 340 wide, cells 240 high, 14 apart.
Item {
    id: gridArea

    property LiveSportsFace face: null
    signal eventOpened(var event)

    readonly property real usable: width - 32
    readonly property int columns: Math.max(1, Math.ceil(usable / (340 + 14)))
    readonly property real cellWidth: (usable - 14 * (columns - 1)) / columns
    height: grid.height + 100
    Grid {
        id: grid
        objectName: "eventGrid"
        x: 16
        columns: gridArea.columns
        spacing: 14
        Repeater {
            model: gridArea.face ? gridArea.face.events : null
            delegate: LiveSportsEventCard {
                required property int index
                width: gridArea.cellWidth
                height: 240
                event: gridArea.face.events.get(index)
                onTapped: gridArea.eventOpened(event)
            }
        }
    }
}
