import QtQuick
import QtTest
import Zentaphor
import ZentaphorTest
import "clicks.js" as Clicks

// The home views over the real face of a home holder fed scripted answers: poster tiles, continue-watching
// cards, desktop rows and their arrows, the layout choice, the hero timers, the hero bookmark and the loading
// views.
TestCase {
    id: testCase
    name: "HomeViews"
    when: windowShown
    width: 1280
    height: 800
    visible: true

    property var pushes: []
    property var shown: []

    Connections {
        target: AppRouter
        function onPushRequested(scope) {
            const item = scope.arguments.item
            testCase.pushes.push({location: scope.location, name: scope.name,
                                  title: item ? item.title : undefined, id: item ? item.id : undefined})
        }
    }

    Connections {
        target: ServerSelector
        function onOpenRequested(item, season, episode) {
            testCase.shown.push({id: item.id, season: season, episode: episode})
        }
        // The chooser itself is tested on its own; these views only ask for it.
        function onChooserOpened(chooser) {
            chooser.exit = null
            chooser.close()
        }
    }

    // The application-wide holders over a scripted home repository; it also reads movie-database-style maps
    // into mediaListModel values.
    HomeScreenFixture { id: home }

    Component { id: faceComponent; HomeFace {} }
    Component { id: answerSpy; SignalSpy { signalName: "watchlistAnswered" } }
    Component { id: tileComponent; MediaPosterTile { width: 160 } }
    Component { id: cardComponent; ContinueWatchingCard { height: 165 } }
    Component { id: sectionComponent; DesktopMediaCarouselSection { width: 900 } }
    Component { id: screenComponent; HomeScreen { height: 800 } }
    Component { id: desktopComponent; DesktopHomeScreen { width: 1280; height: 800 } }
    Component { id: mobileComponent; MobileHomeScreen { width: 400; height: 800 } }
    Component { id: heroComponent; MobileHeroBackdrop { width: 400; height: 390 } }

    // The rows the repository answers.
    property var rows: ({})

    // Whether the titles made next have pictures on the tests' image server.
    property bool pictures: false

    function init() {
        pushes = []
        shown = []
        rows = {}
        pictures = false
        home.start()
    }

    // Movie-database-style maps of action titles; no picture addresses, so nothing is fetched, unless `pictures`.
    function film(id, extra) {
        const m = {id: id, title: "Film " + id, media_type: "movie", vote_average: 7.25, release_date: "2024-03-01",
                   genre_ids: [28]}
        if (pictures) {
            m.poster_path = ImageFake.url("/t/p/w500/fx_p_" + (5001 + id % 24) + ".png")
            m.backdrop_path = ImageFake.url("/t/p/original/fx_b_" + (5001 + id % 24) + ".png")
        }
        for (const k in extra) m[k] = extra[k]
        return m
    }
    function films(from, count, extra) {
        const list = []
        for (let i = 0; i < count; ++i)
            list.push(film(from + i, extra))
        return list
    }

    // A face of the holder, loaded with the rows answered so far, or still loading (the answer waits).
    function makeFace(status) {
        const face = createTemporaryObject(faceComponent, testCase)
        verify(face)
        home.setRows(rows)
        home.holding = status === "loading"
        home.load()
        compare(face.status, status === "loading" ? LoadStatus.Loading : LoadStatus.Loaded)
        return face
    }

    // The full catalogue (the hero shows the first of India's top films), with `changes` to some rows.
    function loadedFace(changes) {
        rows = {
            trending: films(10, 12),
            indiaTopMovies: films(1, 3),
            popularMovies: films(30, 8),
            popularSeries: films(40, 8, {media_type: "tv", first_air_date: "2019-05-01"}),
            continueWatching: films(50, 10, {progress: 0.4, media_type: "tv", season_number: 2, episode_number: 5})
        }
        for (const row in changes)
            rows[row] = changes[row]
        return makeFace("loaded")
    }

    // Later answers give these rows; the holder refreshes.
    function refreshRows(changes) {
        for (const row in changes)
            rows[row] = changes[row]
        home.setRows(rows)
        home.refresh()
    }

    // The next answer fails with this text.
    function failRefresh(message) {
        home.failure = message
        home.refresh()
    }

    // Delegates of a list that are laid out (and visible), in order of x.
    function visibleCells(list) {
        const cells = []
        for (let i = 0; i < list.contentItem.children.length; ++i) {
            const c = list.contentItem.children[i]
            if (c.visible && c.width > 0 && c.index !== undefined)
                cells.push(c)
        }
        return cells
    }

    // --- poster tile -------------------------------------------------------------------------------------

    function test_tile_tap_pushes_the_details_route_with_the_item() {
        const item = home.item({id: 42, name: "Dark Shore", media_type: "tv", vote_average: 8.04,
                                          first_air_date: "2019-05-01"})
        const tile = createTemporaryObject(tileComponent, testCase, {item: item})
        compare(findChild(tile, "tileTitle").text, "Dark Shore")
        compare(findChild(tile, "tileRating").text, "8.0 • 2019")
        mouseClick(tile, 80, 60)
        compare(pushes.length, 1)
        compare(pushes[0].location, "/media/tv/42")
        compare(pushes[0].title, "Dark Shore")
        compare(pushes[0].id, 42)
    }

    function test_tile_with_a_tap_action_runs_it_instead() {
        let taps = 0
        const tile = createTemporaryObject(tileComponent, testCase, {item: home.item(film(7)), opensTitle: false})
        tile.tapped.connect(() => { taps += 1 })
        mouseClick(tile, 80, 60)
        compare(taps, 1)
        compare(pushes.length, 0)
    }

    function test_tile_without_date_or_poster() {
        const tile = createTemporaryObject(tileComponent, testCase,
                                          {item: home.item({id: 3, title: "No Date"})})
        compare(findChild(tile, "tileRating").text, "0.0 • ")
        tryVerify(() => findChild(tile, "posterImage").failed)
    }

    function test_tile_highlight_and_hover_scale() {
        const tile = createTemporaryObject(tileComponent, testCase, {item: home.item(film(5)),
                                                                     focusColor: "#ff0000", isFocused: true})
        const border = findChild(tile, "posterBorder")
        compare(border.border.width, 2)
        compare(tile.scale, 1.0)
        tile.isFocused = false
        compare(border.border.width, 1)
        mouseMove(tile, 80, 60)
        tryCompare(tile, "scale", 1.03)
        compare(border.border.width, 2)
    }

    // --- continue-watching card --------------------------------------------------------------------------

    function test_episode_label_table_data() {
        return [
            {tag: "series S2 E5", json: {id: 1, media_type: "tv", season_number: 2, episode_number: 5}, label: "S2 E5"},
            {tag: "series without numbers", json: {id: 2, media_type: "tv"}, label: "S1 E1"},
            {tag: "film", json: {id: 3, media_type: "movie", season_number: 2}, label: "Movie"},
        ]
    }
    function test_episode_label_table(data) {
        const card = createTemporaryObject(cardComponent, testCase, {item: home.item(data.json)})
        compare(findChild(card, "episodeLabel").text, data.label)
    }

    function test_picture_choice_table_data() {
        return [
            {tag: "backdrop first", json: {id: 1, backdrop_path: ImageFake.url("/t/p/original/fx_b_5001.png"),
                                           poster_path: ImageFake.url("/t/p/w500/fx_p_5001.png")}, url: ImageFake.url("/t/p/original/fx_b_5001.png")},
            {tag: "poster without backdrop", json: {id: 2, poster_path: ImageFake.url("/t/p/w500/fx_p_5001.png")},
             url: ImageFake.url("/t/p/w500/fx_p_5001.png")},
            {tag: "neither", json: {id: 3}, url: ""},
        ]
    }
    function test_picture_choice_table(data) {
        const card = createTemporaryObject(cardComponent, testCase, {item: home.item(data.json)})
        compare(card.pictureUrl, data.url)
        compare(findChild(card, "cardPicture").url, data.url)
        if (data.url === "")
            verify(findChild(card, "cardPicture").failed)
    }

    function test_card_title_progress_and_source_chooser() {
        const card = createTemporaryObject(cardComponent, testCase,
                                          {item: home.item({id: 9, media_type: "tv", progress: 0.25,
                                                                       season_number: 3, episode_number: 4})})
        compare(findChild(card, "cardTitle").text, "Untitled")
        compare(findChild(card, "progressBar").width, findChild(card, "progressTrack").width * 0.25)
        mouseClick(card)
        compare(shown.length, 1)
        compare(shown[0].id, 9)
        compare(shown[0].season, 3)
        compare(shown[0].episode, 4)
        compare(pushes.length, 0)
    }

    // --- desktop row ---------------------------------------------------------------------------------------

    function makeRow(count) {
        rows = {trending: films(100, count)}
        const face = makeFace("loaded")
        const row = createTemporaryObject(sectionComponent, testCase, {title: "Trending Movies",
                                                                        items: face.trending})
        waitForRendering(row)
        return row
    }

    function scrollTo(row, offset) {
        row.list.contentX = offset + row.list.originX - row.list.leftMargin
        compare(row.offset, offset)
    }

    function test_arrow_flags_follow_the_offset() {
        const row = makeRow(20)
        // 20 tiles of 160, 19 gaps of 16, insets of 48, in 900.
        compare(row.maxScrollExtent, 20 * 160 + 19 * 16 + 96 - 900)
        compare(row.showLeftArrow, false)
        compare(row.showRightArrow, true)
        verify(!findChild(row, "leftArrow").visible)
        scrollTo(row, 480)
        compare(row.showLeftArrow, true)
        compare(row.showRightArrow, true)
        scrollTo(row, row.maxScrollExtent - 10)
        compare(row.showLeftArrow, true)
        compare(row.showRightArrow, false)
        verify(!findChild(row, "rightArrow").visible)
        scrollTo(row, 10)
        compare(row.showLeftArrow, false)
        compare(row.showRightArrow, true)
    }

    function test_arrows_scroll_by_500_within_the_extent() {
        const row = makeRow(20)
        scrollTo(row, 480)
        mouseClick(findChild(row, "leftArrow"))
        tryCompare(row, "offset", 0)
        compare(pushes.length, 0)
        scrollTo(row, 480)
        mouseClick(findChild(row, "rightArrow"))
        tryCompare(row, "offset", 980)
        scrollTo(row, row.maxScrollExtent - 100)
        mouseClick(findChild(row, "leftArrow"))
        tryCompare(row, "offset", row.maxScrollExtent - 600)
        scrollTo(row, row.maxScrollExtent - 100)
        mouseClick(findChild(row, "rightArrow"))
        tryCompare(row, "offset", row.maxScrollExtent)
    }

    function test_a_row_that_fits_keeps_its_right_arrow_until_scrolled() {
        const row = makeRow(2)
        compare(row.maxScrollExtent, 0)
        verify(findChild(row, "rightArrow").visible)
        mouseClick(findChild(row, "rightArrow"))
        // Only to see that the row does not move.
        wait(450)
        compare(row.offset, 0)
    }

    function test_row_tiles_and_cards_open_their_targets() {
        const face = loadedFace()
        const row = createTemporaryObject(sectionComponent, testCase, {items: face.popularSeries})
        waitForRendering(row)
        const tile = findChild(row.list, "mediaPosterTile")
        tryVerify(() => Clicks.landsOn(tile, 80, 100), 5000, "the tile laid out and at rest")
        mouseClick(tile, 80, 100)
        compare(pushes.length, 1)
        compare(pushes[0].location, "/media/tv/40")

        const cw = createTemporaryObject(sectionComponent, testCase, {y: 420, items: face.continueWatching,
                                                                       isContinueWatching: true,
                                                                       hasSeeAll: true})
        cw.seeAllPressed.connect(() => AppRouter.pushNamed("History"))
        waitForRendering(cw)
        compare(cw.list.height, 220)
        const card = findChild(cw.list, "_DesktopContinueWatchingCard")
        tryVerify(() => Clicks.landsOn(card), 5000, "the card laid out and at rest")
        mouseClick(card)
        compare(shown.length, 1)
        compare(shown[0].season, 2)
        mouseClick(findChild(cw, "seeAllButton"))
        compare(pushes.length, 2)
        compare(pushes[1].name, "History")
    }

    // --- layout choice -------------------------------------------------------------------------------------

    function test_width_picks_the_layout_and_crossing_rebuilds_it() {
        const face = loadedFace()
        face.selectGenre(28)
        compare(face.selectedGenreId, 28)
        // The page reads the application-wide face of the same holder.
        const screen = createTemporaryObject(screenComponent, testCase, {width: 1000})
        compare(screen.content.objectName, "MobileHomeScreen")
        const mobile = screen.content
        screen.width = 1001
        compare(screen.content.objectName, "DesktopHomeScreen")
        verify(screen.content !== mobile)
        // The state is the holder's: the rows and the selected genre come back as they were.
        const desktop = screen.content
        tryVerify(() => findChild(desktop, "genreChip_1") !== null)
        compare(findChild(desktop, "genreChip_1").selected, true)
        compare(findChild(desktop, "row_trending").items.count, 12)
        screen.width = 1000
        compare(screen.content.objectName, "MobileHomeScreen")
        verify(screen.content !== mobile)
        tryVerify(() => findChild(screen.content, "mobileGenreChip_1") !== null)
        compare(findChild(screen.content, "mobileGenreChip_1").selected, true)
    }

    // --- desktop page --------------------------------------------------------------------------------------

    function test_desktop_loading_error_and_loaded() {
        const face = makeFace("loading")
        const screen = createTemporaryObject(desktopComponent, testCase, {face: face})
        verify(findChild(screen, "homeLoading").visible)
        verify(!screen.page.visible)
        home.failure = "Failed to fetch popular movies"
        home.release()
        compare(face.status, LoadStatus.Error)
        verify(!findChild(screen, "homeLoading").visible)
        compare(findChild(screen, "homeErrorMessage").text, "Failed to fetch popular movies")
        verify(findChild(screen, "homeErrorMessage").visible)
        home.failure = ""
        home.load()
        compare(face.status, LoadStatus.Loaded)
        verify(screen.page.visible)
    }

    function test_desktop_shows_all_continue_watching_and_mobile_five() {
        const face = loadedFace()
        const desktop = createTemporaryObject(desktopComponent, testCase, {face: face})
        const cwRow = findChild(desktop, "continueWatchingRow")
        verify(cwRow.visible)
        compare(cwRow.list.count, 10)
        // Wide enough for every card to be laid out; taller than wide, so still portrait.
        const mobile = createTemporaryObject(mobileComponent, testCase, {face: face, width: 2600, height: 2700})
        const list = findChild(mobile, "continueWatchingList")
        waitForRendering(list)
        compare(visibleCells(list).length, 5)
    }

    function test_empty_rows_are_left_out() {
        const face = loadedFace({popularMovies: [], continueWatching: []})
        const desktop = createTemporaryObject(desktopComponent, testCase, {face: face})
        verify(!findChild(desktop, "row_popularMovies").visible)
        verify(findChild(desktop, "row_trending").visible)
        const mobile = createTemporaryObject(mobileComponent, testCase, {face: face})
        verify(!findChild(mobile, "mobileRow_popularMovies").visible)
        verify(findChild(mobile, "mobileRow_popularSeries").visible)
        verify(!findChild(desktop, "continueWatchingRow").visible)
    }

    function test_genre_chips_send_their_genre() {
        const face = loadedFace()
        const desktop = createTemporaryObject(desktopComponent, testCase, {face: face})
        waitForRendering(desktop)
        verify(findChild(desktop, "genreChip_0").selected)
        face.selectGenre(28)
        verify(!findChild(desktop, "genreChip_0").selected)
        mouseClick(findChild(desktop, "genreChip_0"))
        compare(face.selectedGenreId, undefined)
        verify(findChild(desktop, "genreChip_0").selected)
        mouseClick(findChild(desktop, "genreChip_2"))
        compare(face.selectedGenreId, 878)
        verify(findChild(desktop, "genreChip_2").selected)
    }

    function test_continue_watching_update_keeps_the_scroll_positions() {
        const face = loadedFace()
        const desktop = createTemporaryObject(desktopComponent, testCase, {face: face})
        waitForRendering(desktop)
        const cwRow = findChild(desktop, "continueWatchingRow")
        const trendingRow = findChild(desktop, "row_trending")
        desktop.page.contentY = 300
        cwRow.list.contentX = 250
        trendingRow.list.contentX = 400
        const firstCard = findChild(cwRow.list, "_DesktopContinueWatchingCard")

        const updated = films(50, 9, {progress: 0.6, media_type: "tv", season_number: 2, episode_number: 6})
        updated.unshift(film(60, {progress: 0.2}))
        home.setHistory(updated)
        home.updateContinueWatching()
        compare(desktop.page.contentY, 300)
        compare(cwRow.list.contentX, 250)
        compare(trendingRow.list.contentX, 400)
        // At most ten: the newest came in first and the oldest went.
        compare(cwRow.list.count, 10)
        compare(face.continueWatching.get(0).id, 60)
        verify(firstCard !== null)
    }

    // --- hero ----------------------------------------------------------------------------------------------

    function test_desktop_hero_ticks_every_8_seconds_and_wraps() {
        const face = loadedFace()
        const desktop = createTemporaryObject(desktopComponent, testCase, {face: face})
        const slider = desktop.heroSlider
        const timer = findChild(slider, "heroTimer")
        compare(timer.interval, 8000)
        verify(timer.running)
        // The test drives the ticks.
        slider.autoAdvance = false
        const seen = []
        for (let i = 0; i < 4; ++i) {
            seen.push(slider.currentIndex)
            slider.advance()
        }
        compare(seen, [0, 1, 2, 0])
        tryCompare(slider.view, "contentX", slider.view.width)
    }

    function test_mobile_hero_ticks_every_9_seconds() {
        const face = loadedFace({indiaTopMovies: films(1, 5)})
        const mobile = createTemporaryObject(mobileComponent, testCase, {face: face})
        const slider = mobile.heroSlider
        compare(findChild(slider, "heroTimer").interval, 9000)
        slider.autoAdvance = false
        for (let i = 0; i < 5; ++i)
            slider.advance()
        compare(slider.currentIndex, 0)
        refreshRows({indiaTopMovies: films(1, 1)})
        compare(face.hero.count, 1)
        slider.advance()
        compare(slider.currentIndex, 0)
    }

    function test_hero_timer_with_a_short_interval_advances_alone() {
        const face = loadedFace()
        const desktop = createTemporaryObject(desktopComponent, testCase, {face: face})
        desktop.heroSlider.interval = 150
        tryVerify(() => desktop.heroSlider.currentIndex === 1)
    }

    function test_no_hero_without_top_films_of_india() {
        const face = loadedFace({indiaTopMovies: []})
        const desktop = createTemporaryObject(desktopComponent, testCase, {face: face})
        verify(!desktop.heroSlider.visible)
        verify(!findChild(desktop, "heroTimer").running)
        const mobile = createTemporaryObject(mobileComponent, testCase, {face: face})
        verify(!mobile.heroSlider.visible)
        verify(findChild(mobile, "_TopActionButton").visible)
    }

    function test_desktop_watch_now_opens_the_title() {
        const face = loadedFace()
        const desktop = createTemporaryObject(desktopComponent, testCase, {face: face})
        waitForRendering(desktop)
        const watchNow = findChild(desktop.heroSlider, "watchNowButton")
        tryVerify(() => Clicks.landsOn(watchNow), 5000, "the button laid out and at rest")
        mouseClick(watchNow)
        compare(pushes.length, 1)
        compare(pushes[0].location, "/media/movie/1")
        compare(pushes[0].title, "Film 1")
    }

    function test_bookmark_asks_once_sends_one_toggle_and_flips_at_once() {
        const face = makeFace("loaded")
        const answers = createTemporaryObject(answerSpy, testCase, {target: face})
        const hero = createTemporaryObject(heroComponent, testCase, {face: face,
                                                                      item: home.item(film(77))})
        // The hero asked once; the box answered that the title is not saved.
        tryCompare(answers, "count", 1)
        compare(answers.signalArguments[0][0], 77)
        compare(answers.signalArguments[0][1], false)
        const icon = findChild(hero, "watchlistIcon")
        compare(icon.text, "bookmark_border")
        face.watchlistAnswered(12, true)
        compare(icon.text, "bookmark_border")
        face.watchlistAnswered(77, true)
        compare(icon.text, "bookmark")
        // Each press sends one toggle to the watchlist holder and flips the icon before the box answers.
        mouseClick(findChild(hero, "watchlistButton"))
        compare(icon.text, "bookmark_border")
        tryVerify(() => JSON.stringify(home.watchlistIds()) === "[77]")
        mouseClick(findChild(hero, "watchlistButton"))
        compare(icon.text, "bookmark")
        tryVerify(() => JSON.stringify(home.watchlistIds()) === "[]")
        compare(answers.count, 3)
    }

    // --- mobile page ---------------------------------------------------------------------------------------

    function test_mobile_skeleton_while_loading_with_one_shared_animation() {
        const face = makeFace("loading")
        const mobile = createTemporaryObject(mobileComponent, testCase, {face: face})
        const loading = findChild(mobile, "home_loading")
        verify(loading.active)
        const skeleton = findChild(loading.item, "_HomeLoadingShimmer")
        verify(skeleton !== null || loading.item.objectName === "_HomeLoadingShimmer")
        const boxes = []
        const collect = (item) => {
            for (let i = 0; i < item.children.length; ++i) {
                const c = item.children[i]
                if (c.objectName === "_ShimmerBox" || c.objectName === "headerBlock")
                    boxes.push(c)
                collect(c)
            }
        }
        collect(loading.item)
        // header, six chips, two section headers of two, three cards, four posters of three.
        compare(boxes.length, 1 + 6 + 4 + 3 + 12)
        for (const box of boxes)
            compare(box.animation, mobile.shimmer)
        verify(mobile.shimmer.animation.running)
        compare(mobile.shimmer.animation.duration, 1400)
        verify(!findChild(mobile, "home_loaded").visible)

        home.release()
        compare(face.status, LoadStatus.Loaded)
        tryCompare(loading, "active", false)
        verify(findChild(mobile, "home_loaded").visible)
        failRefresh("Failed to fetch trending content")
        compare(face.status, LoadStatus.Error)
        tryVerify(() => findChild(mobile, "home_error").opacity === 1)
    }

    function test_mobile_pull_to_refresh_only_when_loaded() {
        const face = loadedFace()
        const mobile = createTemporaryObject(mobileComponent, testCase, {face: face})
        // The load asked once; refreshes wait for the test.
        compare(home.requests, 1)
        home.holding = true
        mobile.releasePull(40)
        compare(home.requests, 1)
        mobile.releasePull(120)
        compare(home.requests, 2)
        home.failure = "Failed to fetch trending content"
        home.release()
        compare(face.status, LoadStatus.Error)
        mobile.releasePull(120)
        compare(home.requests, 2)
    }

    function test_mobile_side_inset_follows_the_orientation() {
        const face = loadedFace()
        const mobile = createTemporaryObject(mobileComponent, testCase, {face: face})
        compare(mobile.sideInset, 18)
        mobile.width = 900
        mobile.height = 500
        compare(mobile.sideInset, 32)
    }

    // --- screenshots ---------------------------------------------------------------------------------------

    // Grabs `item` once its pictures have arrived, until the picture shows what it is taken for (no fault of
    // ShotFacts.faults with `texts`, nor of `check(image)`), saves it as artifacts/`file` and answers it.
    function saveShot(item, file, texts, check) {
        tryVerify(() => ShotFacts.picturesInFlight(item).length === 0, 10000, "the pictures arrive")
        let fault = ""
        for (let attempt = 0; attempt < 100; ++attempt) {
            const shot = {image: undefined}
            verify(item.grabToImage(result => { shot.image = result.image }))
            tryVerify(() => shot.image !== undefined, 5000, "the grab of " + file)
            fault = ShotFacts.faults(item, shot.image, texts || [])
            if (fault === "" && check)
                fault = check(shot.image)
            if (fault === "") {
                verify(ShotFacts.save(shot.image, "artifacts/" + file), "could not save artifacts/" + file
                       + " (run from the build folder)")
                return shot.image
            }
        }
        compare(fault, "", file)
    }

    // The faults of the pictures of the items named `name` that the grab of `root` shows whole; `least` of them
    // at least.
    function pictureFaults(image, root, name, least) {
        const found = []
        const walk = item => {
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i]
                if (child.objectName === name && ShotFacts.shownWhole(child, root))
                    found.push(child)
                walk(child)
            }
        }
        walk(root)
        if (found.length < least)
            return name + " shown whole: " + found.length + " of " + least
        return found.map(item => ShotFacts.pictureFaults(image, item, root)).filter(f => f !== "").join("; ")
    }

    function test_zz_desktop_screenshots() {
        pictures = true
        const face = loadedFace({
            indiaTopMovies: films(1, 3, {overview: "A retired cartographer is pulled back into the field when a "
                                         + "map she never drew turns up at the scene of a disappearance."}),
            continueWatching: films(50, 6, {progress: 0.4, media_type: "tv", season_number: 2, episode_number: 5})
        })
        // The hero with the first of India's top films (its picture lies under shades: the rows below show
        // whether pictures arrive), and the continue-watching cards shown whole with their pictures.
        const loaded = createTemporaryObject(desktopComponent, testCase, {face: face})
        loaded.heroSlider.autoAdvance = false
        saveShot(loaded, "desktop_home_loaded.png", ["Film 1", "A retired cartographer", "Watch Now"],
                 image => pictureFaults(image, loaded, "_DesktopContinueWatchingCard", 0))
        loaded.page.contentY = 560
        saveShot(loaded, "desktop_home_rows.png", ["Continue Watching", "Film 50", "Trending Movies", "Film 10"],
                 image => pictureFaults(image, loaded, "mediaPosterTile", 6)
                          || pictureFaults(image, loaded, "_DesktopContinueWatchingCard", 0))
        // The mobile page: the hero's title and buttons.
        const mobile = createTemporaryObject(mobileComponent, testCase, {face: face})
        mobile.heroSlider.autoAdvance = false
        saveShot(mobile, "mobile_home_loaded.png", ["Film 1", "Watch Now"])
        // A fresh holder that is still loading: the skeleton, drawn apart from the ground.
        home.start()
        const loading = createTemporaryObject(desktopComponent, testCase, {face: makeFace("loading")})
        const skeleton = findChild(loading, "homeLoading")
        verify(skeleton && skeleton.visible)
        saveShot(loading, "desktop_home_loading.png", [], image => {
            const box = ShotFacts.boxIn(skeleton, loading)
            return ShotFacts.colourCount(image, box, 4) > 1 ? "" : "the skeleton is one flat colour"
        })
    }
}
