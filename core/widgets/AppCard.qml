import QtQuick
import Zentaphor

// A card: the container surface, no elevation, radius 24.
Rectangle {
    color: AppTheme.surfaceContainer
    radius: 24
}
