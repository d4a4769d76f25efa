import QtQuick
import Zentaphor

// The television continue-watching card: 240 wide, a white border while focused; the select key opens the
// source chooser.
ContinueWatchingCardView {
    id: card
    objectName: "_TvContinueWatchingCard"
    width: 240
    cornerRadius: 12
    pictureRadius: 10
    progressHeight: 4
    highlighted: DpadFocus.focused
    highlightColor: "white"

    DpadFocus.focusable: true
    DpadFocus.onSelected: card.openSourceChooser()
}
