import QtQuick
import QtTest
import Zentaphor
import ZentaphorTest

// Nothing keeps ticking where nothing is seen: the home hero's timer and the loading shimmers run only while
// their page is shown (and the shimmer only while it loads), so an idle window draws no frames.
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
}
