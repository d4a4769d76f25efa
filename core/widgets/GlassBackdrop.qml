pragma ComponentBehavior: Bound

import QtQuick
import Qt5Compat.GraphicalEffects
import Zentaphor

// The frosted fill of the bar and the rail: a blurred copy of what lies behind, under a translucent surface.
// The copy is taken again only when what lies under the glass changes, not on every change of the page.
Item {
    id: glass
    objectName: "glassBackdrop"
    // The item drawn behind the glass (the page); without one only the fill shows.
    property Item backdrop: null
    property real radius: 0
    property real blurRadius: 30
    readonly property bool dark: AppTheme.dark
    // How many times the copy behind the glass was asked for again.
    readonly property int refreshes: watch.refreshes

    clip: true

    BackdropWatch {
        id: watch
        property int refreshes: 0
        backdrop: glass.backdrop
        area: glass
        active: glass.backdrop !== null
        onChanged: {
            watch.refreshes++
            behind.scheduleUpdate()
        }
    }

    ShaderEffectSource {
        id: behind
        anchors.fill: parent
        visible: false
        sourceItem: glass.backdrop
        live: false
        recursive: false
        sourceRect: glass.backdrop
            ? glass.mapToItem(glass.backdrop, 0, 0, glass.width, glass.height)
            : Qt.rect(0, 0, 0, 0)
    }

    FastBlur {
        anchors.fill: parent
        source: behind
        radius: glass.blurRadius * 2
        visible: glass.backdrop !== null
        layer.enabled: glass.radius > 0
        layer.effect: OpacityMask {
            maskSource: Rectangle { width: glass.width; height: glass.height; radius: glass.radius }
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: glass.radius
        color: Qt.rgba(AppTheme.surfaceContainer.r, AppTheme.surfaceContainer.g, AppTheme.surfaceContainer.b,
                       glass.dark ? 0.55 : 0.75)
    }
}
