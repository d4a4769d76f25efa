import QtQuick
import QtQuick.Controls
import Zentaphor

// A filled text field: no border at rest, the accent at 1.5 when focused, the error colour on error.
TextField {
    id: field
    property bool error: false
    color: AppTheme.textPrimary
    placeholderTextColor: AppTheme.textSecondary
    selectionColor: AppTheme.primary
    selectedTextColor: AppTheme.onPrimary
    leftPadding: 18
    rightPadding: 18
    topPadding: 16
    bottomPadding: 16
    font.pixelSize: 15
    background: Rectangle {
        radius: 20
        color: AppTheme.surfaceContainer
        border.width: field.activeFocus ? 1.5 : 1
        border.color: field.error ? "#FF6B6B" : field.activeFocus ? AppTheme.primary : "transparent"
    }
}
