import QtQml

// Cells of the television search's grids: at most 130 wide, 24 apart, width to height 0.52.
QtObject {
    required property real available
    readonly property int columns: Math.max(1, Math.ceil((available + 24) / (130 + 24)))
    readonly property real cellWidth: (available - (columns - 1) * 24) / columns
    readonly property real cellHeight: cellWidth / 0.52
}
