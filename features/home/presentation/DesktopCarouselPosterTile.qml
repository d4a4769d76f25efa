import QtQuick
import Zentaphor

// A poster of a desktop home row.
MediaPosterTile {
    width: 160
    isFocused: false
    focusColor: AppTheme.primary
}
