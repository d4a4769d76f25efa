import QtQuick

// The server player's control overlay.
PlayerUiOverlayContract {
    objectName: "videoPlayerUiOverlay"
    movieBox: false
}
