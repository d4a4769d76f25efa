import QtQuick
import QtTest
import Zentaphor
import ZentaphorTest

// The desktop hero follows the window: after a resize it shows exactly one whole page, the one its dots mark,
// and its slides land on whole pages at the new width.
TestCase {
    id: testCase
    name: "HeroResize"
    when: windowShown
    width: 1920
    height: 900
    visible: true

    // The application-wide holders over a scripted home repository.
    HomeScreenFixture { id: home }
    Component { id: faceComponent; HomeFace {} }
    Component { id: desktopComponent; DesktopHomeScreen { width: 1280; height: 800 } }

    // Slides and the dots' changes end before the screen goes.
    function cleanup() {
        wait(900)
    }

    function films(count) {
        const list = []
        for (let i = 1; i <= count; ++i)
            list.push({id: i, title: "Film " + i, media_type: "movie", vote_average: 7, release_date: "2024-03-01"})
        return list
    }

    function makeScreen() {
        home.start()
        // The hero shows India's top films.
        home.setRows({indiaTopMovies: films(3), trending: films(6)})
        const face = createTemporaryObject(faceComponent, testCase)
        home.load()
        compare(face.status, LoadStatus.Loaded)
        const screen = createTemporaryObject(desktopComponent, testCase, {face: face})
        verify(screen)
        screen.heroSlider.autoAdvance = false
        return screen
    }

    // The index of the one page that covers the whole view, or -1 when the view shows parts of pages.
    function wholePage(slider) {
        const view = slider.view
        const shown = []
        for (let i = 0; i < view.contentItem.children.length; ++i) {
            const p = view.contentItem.children[i]
            if (p.index === undefined || !p.visible || p.width <= 0)
                continue
            if (p.x < view.contentX + view.width - 0.5 && p.x + p.width > view.contentX + 0.5)
                shown.push(p)
        }
        if (shown.length !== 1 || Math.abs(shown[0].x - view.contentX) > 0.5
                || Math.abs(shown[0].width - view.width) > 0.5)
            return -1
        return shown[0].index
    }

    function titleOfPage(slider, index) {
        const view = slider.view
        for (let i = 0; i < view.contentItem.children.length; ++i) {
            const p = view.contentItem.children[i]
            if (p.index === index)
                return findChild(p, "heroTitle").text
        }
        return ""
    }

    function expectPage(screen, index, when) {
        const slider = screen.heroSlider
        const dots = findChild(screen, "heroDots")
        tryVerify(() => wholePage(slider) === index && dots.currentIndex === index, 3000,
                  when + ": page " + index + " whole (shown " + wholePage(slider) + ", dots "
                  + dots.currentIndex + ")")
        compare(titleOfPage(slider, index), "Film " + (index + 1), when)
        compare(slider.view.width, screen.width, when)
        // And it stays there (only to see that it does not move on).
        wait(100)
        compare(wholePage(slider), index, when)
    }

    function test_resize_keeps_one_whole_page_before_and_after_each_slide() {
        const screen = makeScreen()
        const slider = screen.heroSlider
        expectPage(screen, 0, "at 1280")
        slider.advance()
        expectPage(screen, 1, "slid at 1280")
        screen.width = 1920
        expectPage(screen, 1, "resized to 1920")
        slider.advance()
        expectPage(screen, 2, "slid at 1920")
        screen.width = 1280
        expectPage(screen, 2, "back at 1280")
        slider.advance()
        expectPage(screen, 0, "wrapped at 1280")
        slider.advance()
        expectPage(screen, 1, "slid again at 1280")
        // Resized while a slide is under way.
        slider.advance()
        screen.width = 1920
        expectPage(screen, 2, "resized during a slide")
        // The timer's own tick.
        slider.interval = 300
        slider.autoAdvance = true
        tryCompare(slider, "currentIndex", 0)
        slider.autoAdvance = false
        expectPage(screen, 0, "timed slide at 1920")
        screen.width = 1280
        expectPage(screen, 0, "timed slide, back at 1280")
    }

    function test_swipe_after_a_resize_reads_the_page_under_the_view() {
        const screen = makeScreen()
        const slider = screen.heroSlider
        slider.advance()
        expectPage(screen, 1, "slid at 1280")
        screen.width = 1920
        expectPage(screen, 1, "resized to 1920")
        // A drag to the left by most of a page settles on the next page.
        const view = slider.view
        mouseDrag(view, view.width * 0.8, 200, -view.width * 0.6, 0)
        expectPage(screen, 2, "dragged at 1920")
    }
}
