import QtQuick
import QtTest
import Zentaphor
import ZentaphorTest

// The view of a failed start: its reason, and every way to close it.
TestCase {
    id: testCase
    name: "StartupFailure"
    when: windowShown
    width: 800
    height: 500
    visible: true

    Component {
        id: viewComponent
        StartupFailureView {
            anchors.fill: parent
            reason: "The configuration file .env is missing."
            property int closes: 0
            closesWindow: false
            onCloseRequested: closes += 1
        }
    }

    function find(item, name) {
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = find(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    function make() {
        const view = createTemporaryObject(viewComponent, testCase)
        verify(view)
        view.forceActiveFocus()
        waitForRendering(view)
        return view
    }

    function test_close_button_closes() {
        const view = make()
        const button = find(view, "startupFailureClose")
        verify(button)
        verify(button.visible)
        // Inside the window, in its top right corner.
        const corner = button.mapToItem(view, button.width, 0)
        verify(corner.x <= view.width && corner.x > view.width - 64)
        verify(corner.y >= 0 && corner.y < 64)
        // The picture: the reason whole and drawn on the view's dark ground, and the close glyph drawn in its corner.
        const shot = {image: undefined}
        verify(view.grabToImage(result => { shot.image = result.image }))
        tryVerify(() => shot.image !== undefined, 5000, "the grab")
        const image = shot.image
        verify(ShotFacts.save(image, "artifacts/startup_failure.png"), "could not save artifacts/startup_failure.png")
        compare(ShotFacts.faults(view, image, ["The configuration file .env is missing."]), "")
        const ground = ShotFacts.colourAt(image, Qt.point(4, view.height - 4))
        verify(Qt.colorEqual(ground, view.color), "the ground is " + ground)
        let glyph = 0
        for (let y = 0; y < button.height; ++y)
            for (let x = 0; x < button.width; ++x) {
                const at = button.mapToItem(view, x, y)
                glyph += ShotFacts.colourAt(image, Qt.point(at.x, at.y)).hslLightness > 0.6 ? 1 : 0
            }
        verify(glyph > 12, "the close glyph has " + glyph + " light pixels")
        mouseClick(button)
        compare(view.closes, 1)
        compare(find(view, "startupFailureReason").text, "The configuration file .env is missing.")
    }

    function test_quit_keys_close_data() {
        return [
            {tag: "Escape", key: Qt.Key_Escape, modifiers: Qt.NoModifier},
            {tag: "Ctrl+Q", key: Qt.Key_Q, modifiers: Qt.ControlModifier},
            {tag: "Ctrl+W", key: Qt.Key_W, modifiers: Qt.ControlModifier},
        ]
    }
    function test_quit_keys_close(data) {
        const view = make()
        keyClick(data.key, data.modifiers)
        compare(view.closes, 1)
        // Other keys do nothing.
        keyClick(Qt.Key_A)
        keyClick(Qt.Key_Q)
        compare(view.closes, 1)
    }
}
