import QtQuick
import QtTest
import Zentaphor
import ZentaphorTest

// Nothing keeps ticking where nothing is seen: the home hero's timer and the loading shimmers run only while
// their page is shown and its window is neither minimised nor hidden (the shimmer only while it loads), so an idle
// window draws no frames; the glass of the rail copies the page behind it again only when what lies under the glass
// changes.
TestCase {
    id: testCase
    name: "IdleAnimations"
    when: windowShown
    width: 1280
    height: 800
    visible: true

    // The application-wide holders over a scripted home repository.
    HomeScreenFixture { id: home }
    Component { id: faceComponent; HomeFace {} }
    Component { id: desktopComponent; DesktopHomeScreen { width: 1280; height: 800 } }
    Component { id: mobileComponent; MobileHomeScreen { width: 400; height: 800 } }

    function film(id) {
        return {id: id, title: "Film " + id, media_type: "movie", vote_average: 7.25, release_date: "2024-03-01"}
    }

    function init() {
        home.start()
    }

    // A face whose hero has three films, loaded or still loading (the answer waits).
    function makeFace(status) {
        const face = createTemporaryObject(faceComponent, testCase)
        verify(face)
        home.setRows({indiaTopMovies: [film(1), film(2), film(3)], trending: [film(10), film(11)]})
        home.holding = status === "loading"
        home.load()
        compare(face.status, status === "loading" ? LoadStatus.Loading : LoadStatus.Loaded)
        return face
    }

    function named(parent, name) {
        return findChild(parent, name)
    }

    function test_the_hero_timer_runs_only_while_its_page_is_shown() {
        const desktop = createTemporaryObject(desktopComponent, testCase, {face: makeFace("loaded")})
        const timer = named(desktop.heroSlider, "heroTimer")
        verify(timer.running)
        desktop.visible = false
        verify(!timer.running)
        desktop.visible = true
        verify(timer.running)
    }

    // The home in a window of its own, which the test minimises and hides.
    Component {
        id: ownWindow
        Window {
            id: homeWindow
            required property HomeFace face
            width: 1280
            height: 800
            visible: true
            property alias home: screen
            DesktopHomeScreen { id: screen; face: homeWindow.face; width: 1280; height: 800 }
        }
    }

    function test_the_hero_timer_stops_while_its_window_is_minimised_or_hidden() {
        const window = createTemporaryObject(ownWindow, testCase, {face: makeFace("loaded")})
        verify(window)
        const timer = named(window.home.heroSlider, "heroTimer")
        tryVerify(() => window.visibility !== Window.Hidden, 5000, "the window is shown")
        verify(timer.running)
        window.showMinimized()
        tryVerify(() => !timer.running, 5000, "no slide while minimised")
        window.showNormal()
        tryVerify(() => timer.running, 5000, "the slides go on once restored")
        window.hide()
        tryVerify(() => !timer.running, 5000, "no slide while hidden")
        window.show()
        tryVerify(() => timer.running, 5000, "the slides go on once shown again")
    }

    function test_the_mobile_shimmer_runs_only_while_its_page_loads_and_is_shown() {
        const face = makeFace("loading")
        const mobile = createTemporaryObject(mobileComponent, testCase, {face: face})
        verify(mobile.shimmer.animation.running)
        mobile.visible = false
        verify(!mobile.shimmer.animation.running)
        mobile.visible = true
        verify(mobile.shimmer.animation.running)
        home.release()
        tryCompare(face, "status", LoadStatus.Loaded)
        verify(!mobile.shimmer.animation.running)
    }

    // Every item in the subtree of `item` whose class name starts with `prefix`.
    function itemsOfClass(item, prefix) {
        let found = String(item).startsWith(prefix) ? [item] : []
        for (let i = 0; i < item.children.length; ++i)
            found = found.concat(itemsOfClass(item.children[i], prefix))
        return found
    }

    // A slide moves the hero's pictures and nothing more: they are drawn straight, no page of the hero feeds an
    // effect (a mask over a full-bleed picture kept the page on an effect's source for every slide frame).
    function test_hero_pages_draw_their_pictures_without_effects_data() {
        return [
            {tag: "desktop", component: desktopComponent},
            {tag: "mobile", component: mobileComponent},
        ]
    }

    function test_hero_pages_draw_their_pictures_without_effects(data) {
        const screen = createTemporaryObject(data.component, testCase, {face: makeFace("loaded")})
        verify(screen)
        const slider = findChild(screen, data.tag === "desktop" ? "_DesktopHeroSlider" : "_MobileHeroSlider")
        verify(slider, "the hero slider")
        tryVerify(() => findChild(slider, "heroPicture") !== null, 5000, "a hero picture")
        compare(itemsOfClass(slider, "QQuickShaderEffect").length, 0)
        compare(itemsOfClass(slider, "QGfx").length, 0)
        // The test films have no pictures: the page shows the surface block instead.
        tryVerify(() => findChild(findChild(slider, "heroPicture"), "pictureFallback").visible, 5000,
                  "the fallback block")
    }

    // A page beside a glass strip (its left 100 px), with a text field, a fill and a picture beside the strip and
    // a fill that can be moved under it.
    Component {
        id: glassPage
        Item {
            id: root
            width: 600
            height: 300
            readonly property alias glass: glass
            readonly property alias field: field
            readonly property alias beside: beside
            readonly property alias mover: mover
            readonly property alias picture: picture
            readonly property alias label: label
            readonly property alias under: under
            readonly property alias clippedAway: clippedAway
            readonly property alias farChild: farChild
            readonly property alias scaledChild: scaledChild
            Item {
                id: page
                x: 100
                width: 500
                height: 300
                TextInput { id: field; x: 20; y: 20; width: 200; height: 30; text: "the" }
                Rectangle { id: beside; x: 20; y: 80; width: 60; height: 60; color: "red" }
                Rectangle { id: mover; x: 300; y: 80; width: 60; height: 60; color: "blue" }
                Image { id: picture; x: 100; y: 160; width: 60; height: 60 }
                Text { id: label; x: 200; y: 160; text: "beside" }
                // Sticks out to the left of the page, under the glass.
                Rectangle { id: under; x: -60; y: 240; width: 40; height: 40; color: "green" }
                // A clipping box beside the glass whose child lies where the glass is, clipped away.
                Item {
                    x: 300; y: 230; width: 100; height: 60; clip: true
                    Rectangle { id: clippedAway; x: -350; width: 40; height: 40; color: "green" }
                }
                // A grandchild drawn far outside its unclipped parents, under the glass.
                Item {
                    x: 400; y: 10; width: 50; height: 50
                    Item {
                        x: 20; width: 20; height: 20
                        Rectangle { id: farChild; x: -480; width: 40; height: 40; color: "green" }
                    }
                }
                // A child of a doubled item, beside the glass until it moves 40 px left (80 px on the scene).
                Item {
                    x: 150; y: 250; width: 20; height: 20; scale: 2; transformOrigin: Item.TopLeft
                    Rectangle { id: scaledChild; x: -60; width: 10; height: 10; color: "green" }
                }
            }
            GlassBackdrop { id: glass; width: 100; height: 300; backdrop: page }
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

    function test_the_glass_copies_the_page_again_only_for_changes_under_it_data() {
        return [
            {tag: "cursor blink beside", change: p => { p.field.cursorVisible = !p.field.cursorVisible }, under: false},
            {tag: "text typed beside", change: p => { p.field.text = "them" }, under: false},
            {tag: "fill colour beside", change: p => { p.beside.color = "yellow" }, under: false},
            {tag: "move beside", change: p => { p.mover.x = 320 }, under: false},
            {tag: "picture beside", change: p => { p.picture.source = "qrc:/qt/qml/Zentaphor/assets/logo.png" }, under: false},
            {tag: "label beside", change: p => { p.label.text = "changed" }, under: false},
            {tag: "move under the glass", change: p => { p.mover.x = -80 }, under: true},
            {tag: "colour under the glass", change: p => { p.under.color = "white" }, under: true},
            {tag: "hidden under the glass", change: p => { p.under.visible = false }, under: true},
            {tag: "move within the page under the glass", change: p => { p.under.y = 100 }, under: true},
            {tag: "colour in a clipped box beside", change: p => { p.clippedAway.color = "white" }, under: false},
            {tag: "move in a clipped box beside", change: p => { p.clippedAway.y += 1 }, under: false},
            {tag: "colour of a grandchild under the glass", change: p => { p.farChild.color = "white" }, under: true},
            {tag: "move of a grandchild under the glass", change: p => { p.farChild.y += 1 }, under: true},
            {tag: "scaled child beside", change: p => { p.scaledChild.y += 1 }, under: false},
            {tag: "scaled child moved under the glass", change: p => { p.scaledChild.x = -100 }, under: true},
        ]
    }

    function test_the_glass_copies_the_page_again_only_for_changes_under_it(data) {
        const p = createTemporaryObject(glassPage, testCase)
        verify(p)
        waitFrames(2)
        const before = p.glass.refreshes
        for (let i = 0; i < 4; ++i) {
            data.change(p)
            waitFrames(1)
        }
        waitFrames(1)
        if (data.under)
            verify(p.glass.refreshes > before, "the glass copied the page again")
        else
            compare(p.glass.refreshes, before, "no new copy of the page")
    }

    Component {
        id: railShell
        ScaffoldWithNavBar {
            layout: "desktop"
            width: 1100
            height: 400
            Item {
                anchors.fill: parent
                TextInput { objectName: "pageField"; x: 40; y: 40; width: 300; height: 30; text: "the" }
            }
        }
    }

    // In the desktop shell the rail's glass lies beside the page: typing and the cursor in the page do not make
    // it copy the page again.
    function test_the_rail_glass_ignores_the_page_field() {
        const shell = createTemporaryObject(railShell, testCase)
        verify(shell)
        const glass = findChild(shell, "glassBackdrop")
        verify(glass)
        const field = findChild(shell, "pageField")
        waitFrames(2)
        const before = glass.refreshes
        for (let i = 0; i < 4; ++i) {
            field.cursorVisible = !field.cursorVisible
            field.text += "m"
            waitFrames(1)
        }
        compare(glass.refreshes, before)
    }
}
