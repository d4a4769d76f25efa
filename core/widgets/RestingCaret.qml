import QtQuick
import Zentaphor

// The caret of text field `input` at rest, drawn steady in its place: the field stops blinking after `restMs`
// without typing (each blink redraws the whole window), and its caret follows `blinking`:
//     TextField { id: f; cursorVisible: caret.blinking; RestingCaret { id: caret; input: f } }
Rectangle {
    id: caret
    objectName: "restingCaret"

    required property TextInput input
    property alias restMs: rest.restMs
    readonly property alias blinking: rest.blinking
    readonly property alias resting: rest.resting

    visible: rest.resting
    x: caret.input.cursorRectangle.x
    y: caret.input.cursorRectangle.y
    width: Math.max(1, caret.input.cursorRectangle.width)
    height: caret.input.cursorRectangle.height
    color: caret.input.color

    CaretRest {
        id: rest
        field: caret.input
    }
}
