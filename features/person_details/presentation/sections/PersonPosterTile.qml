import QtQuick
import Zentaphor

// A poster of the person page (Known For or a credit): on a television focusable, opened on select and named
// with its index.
MediaPosterTile {
    id: tile

    required property string tileName
    required property int index

    objectName: television ? tileName + "_" + index : tileName
    isFocused: DpadFocus.focused
    DpadFocus.focusable: television
    DpadFocus.onSelected: tile.open()
}
