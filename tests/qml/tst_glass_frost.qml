import QtQuick
import QtTest
import Zentaphor

// The glass's first frame is the translucent fill alone; the blur of the page behind joins once the window has
// drawn that frame, and only where there is a page behind.
TestCase {
    id: testCase
    name: "GlassFrost"
    when: windowShown
    width: 600
    height: 300
    visible: true

    Component {
        id: glassPage
        Item {
            width: 600
            height: 300
            property alias glass: glass
            property alias page: page
            Item {
                id: page
                x: 100
                width: 500
                height: 300
                Rectangle { x: -60; y: 40; width: 40; height: 40; color: "green" }
            }
            GlassBackdrop { id: glass; width: 100; height: 300; radius: 12 }
        }
    }

    property int frames: 0
    Connections {
        target: testCase.Window.window
        function onFrameSwapped() { testCase.frames++ }
    }

    // Asks for a frame and waits until the window has drawn `count` more.
    function waitFrames(count) {
        const until = frames + count
        testCase.Window.window.update()
        tryVerify(() => testCase.frames >= until, 5000, "frames drawn")
    }

    // The blur the glass shows now (null when none).
    function blurOf(glass) {
        return findChild(glass, "glassFrost").item
    }

    function test_the_blur_joins_after_the_first_frame_data() {
        return [
            {tag: "a page behind", withPage: true},
            {tag: "nothing behind", withPage: false},
        ]
    }

    function test_the_blur_joins_after_the_first_frame(data) {
        const p = createTemporaryObject(glassPage, testCase)
        verify(p)
        if (data.withPage)
            p.glass.backdrop = p.page
        // Made and not yet drawn: the fill alone, no blur and no copy of the page.
        verify(!p.glass.frosted)
        compare(blurOf(p.glass), null)
        waitFrames(1)
        tryCompare(p.glass, "drawn", true)
        compare(p.glass.frosted, data.withPage)
        const blur = blurOf(p.glass)
        if (data.withPage) {
            verify(blur, "the blur is shown once the first frame is drawn")
            compare(blur.backdrop, p.page)
            compare(blur.radius, 12)
        } else {
            compare(blur, null)
        }
        waitFrames(1)
        compare(blurOf(p.glass) !== null, data.withPage)
    }

    // A page given after the first frame is blurred at once.
    function test_a_page_given_later_is_blurred() {
        const p = createTemporaryObject(glassPage, testCase)
        waitFrames(1)
        tryCompare(p.glass, "drawn", true)
        compare(blurOf(p.glass), null)
        p.glass.backdrop = p.page
        verify(blurOf(p.glass))
        p.glass.backdrop = null
        compare(blurOf(p.glass), null)
    }
}
