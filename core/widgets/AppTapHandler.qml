import QtQuick

// The one tap handler of the views. It takes the press alone (an exclusive grab, released within its bounds like a
// button): no other handler under the pointer, in a row beneath a sheet or a card beneath a button, acts on the
// same click. Qt's own TapHandler takes only a passive grab by default, and every one under the pointer fires.
TapHandler {
    gesturePolicy: TapHandler.ReleaseWithinBounds
}
