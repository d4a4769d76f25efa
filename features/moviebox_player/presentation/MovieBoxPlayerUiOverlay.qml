import QtQuick
import Zentaphor

// The MovieBox player's control overlay: the pointer entering counts as activity on the desktop, the
// television seek step follows the duration and the television layer keeps its controls while its settings
// dialog is open.
PlayerUiOverlayContract {
    objectName: "movieBoxPlayerUiOverlay"
    movieBox: true
}
