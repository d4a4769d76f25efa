import QtQuick
import Zentaphor

// The television biography: a focusable card that takes the focus once the person is loaded and opens and closes
// the biography on select.
Rectangle {
    id: card

    required property PersonDetailsFace face
    required property PersonMetrics metrics
    property bool expanded: false

    signal toggled()

    readonly property bool focused: DpadFocus.focused
    readonly property bool pageLoaded: face !== null && face.status === LoadStatus.Loaded

    objectName: "biographyCard"
    height: biography.implicitHeight + 32
    radius: 16
    color: focused ? AppTheme.surfaceContainer : AppTheme.surface
    border.width: focused ? 2 : 1
    border.color: focused ? AppTheme.primary : Qt.rgba(1, 1, 1, 0.24)
    DpadFocus.focusable: metrics.television
    DpadFocus.onSelected: card.toggled()

    function takeFocus() {
        if (pageLoaded && visible)
            DpadFocus.requestFocus()
    }
    onPageLoadedChanged: if (pageLoaded) focusLater.restart()
    Component.onCompleted: if (pageLoaded) focusLater.restart()
    Timer {
        id: focusLater
        interval: 0
        onTriggered: card.takeFocus()
    }

    PersonBiography {
        id: biography
        x: 16
        y: 16
        width: parent.width - 32
        face: card.face
        metrics: card.metrics
        expanded: card.expanded
    }
}
