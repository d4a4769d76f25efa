import QtQuick
import QtQuick.Controls
import Zentaphor

// A filled text field: no border at rest, the accent at 1.5 when focused, the error colour on error. Its caret
// stops blinking after `caretRestMs` without typing and stays drawn steady.
TextField {
    id: field
    property bool error: false
    property alias caretRestMs: caret.restMs
    readonly property alias caretResting: caret.resting
    cursorVisible: caret.blinking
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

    RestingCaret {
        id: caret
        input: field
    }
}
