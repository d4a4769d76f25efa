import QtQuick
import Zentaphor

// The mobile continue-watching card: 230 wide, no highlight; a tap opens the source chooser.
ContinueWatchingCardView {
    id: card
    objectName: "_ContinueWatchingCard"
    width: 230
    cornerRadius: 14
    pictureRadius: 14
    progressHeight: 3.5

    AppTapHandler {
        onTapped: card.openSourceChooser()
    }
}
