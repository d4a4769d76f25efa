import QtQuick
import Zentaphor

// The frosted fill of the bar and the rail: a blurred copy of what lies behind, under a translucent surface.
// The copy is taken again only when what lies under the glass changes, not on every change of the page.
// The blur and its rounded mask need shaders of their own, whose compiling would hold up the window's first
// frame: that frame shows the translucent fill alone, and the blur joins from the next one on.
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
    // Whether the window has drawn a frame with the glass in it (from then on the blur is shown).
    property bool drawn: false
    readonly property bool frosted: glass.drawn && glass.backdrop !== null

    clip: true

    Connections {
        target: glass.drawn ? null : glass.Window.window
        function onFrameSwapped() { glass.drawn = true }
    }

    BackdropWatch {
        id: watch
        property int refreshes: 0
        backdrop: glass.backdrop
        area: glass
        active: glass.frosted
        onChanged: {
            watch.refreshes++
            const blur = frost.item as GlassBlur
            if (blur)
                blur.refresh()
        }
    }

    Loader {
        id: frost
        objectName: "glassFrost"
        anchors.fill: parent
        active: glass.frosted
        sourceComponent: GlassBlur {}
    }
    Binding { target: frost.item; property: "backdrop"; value: glass.backdrop; when: frost.item !== null }
    Binding { target: frost.item; property: "area"; value: glass; when: frost.item !== null }
    Binding { target: frost.item; property: "radius"; value: glass.radius; when: frost.item !== null }
    Binding { target: frost.item; property: "blurRadius"; value: glass.blurRadius; when: frost.item !== null }

    Rectangle {
        anchors.fill: parent
        radius: glass.radius
        color: Qt.rgba(AppTheme.surfaceContainer.r, AppTheme.surfaceContainer.g, AppTheme.surfaceContainer.b,
                       glass.dark ? 0.55 : 0.75)
    }
}
