import QtQuick
import Zentaphor

// A loader that holds the player face for what it loads: the loaded item reads `(parent as PlayerFaceLoader).face`.
Loader {
    property PlayerFace face: null
}
