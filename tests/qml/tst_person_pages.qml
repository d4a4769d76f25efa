import QtQuick
import QtTest
import Zentaphor
import ZentaphorTest
import "clicks.js" as Clicks
import "items.js" as Items

// The person page opened through its route over a scripted repository, in its three layouts: the state views,
// the header's parts, the chips and the grid, the swap of layouts on resize, and the D-pad on a television.
TestCase {
    id: testCase
    name: "PersonPages"
    when: windowShown
    width: 1280
    height: 800
    visible: true

    property var pushes: []

    Connections {
        target: AppRouter
        function onPushRequested(scope) {
            testCase.pushes.push({location: scope.location, arguments: scope.arguments})
        }
    }

    Component {
        id: fixtureComponent
        PersonRouteFixture {}
    }
    Component {
        id: screenComponent
        PersonDetailsScreen {}
    }
    // A window of the size of a user's, larger than the test's own.
    Component {
        id: windowComponent
        Window {
            visible: true
            color: "black"
        }
    }
    // A television page sits in a focus root, as in the application.
    Component {
        id: tvScene
        FocusRoot {
            property alias screen: screen
            property RouteScope route: null
            anchors.fill: parent
            PersonDetailsScreen {
                id: screen
                anchors.fill: parent
                route: parent.route
            }
        }
    }

    function init() {
        pushes = []
    }

    // A person answer: `films` and `series` credits (film i released in 2000+i, series i first aired in
    // 2000+2i), with the facts given in `extra`.
    function answer(films, series, extra) {
        const cast = []
        for (let i = 0; i < films; ++i)
            cast.push({id: 100 + i, media_type: "movie", title: "Film " + i, release_date: (2000 + i) + "-01-01",
                       poster_path: ImageFake.url("/t/p/w500/fx_p_" + (5001 + i) + ".png"), vote_average: 5 + i / 10})
        for (let i = 0; i < series; ++i)
            cast.push({id: 200 + i, media_type: "tv", name: "Series " + i, first_air_date: (2000 + 2 * i) + "-06-01",
                       poster_path: ImageFake.url("/t/p/w500/fx_p_" + (5101 + i) + ".png"),
                       vote_average: 6 + i / 10})
        const person = {id: 77, name: "Ana Ruiz", known_for_department: "Acting", birthday: "1980-01-02",
                        place_of_birth: "Seville, Spain", biography: "Ana Ruiz began on the stage. ".repeat(20),
                        combined_credits: {cast: cast}}
        for (const key in extra || {})
            person[key] = extra[key]
        return JSON.stringify(person)
    }

    function makeFixture(properties) {
        const fixture = createTemporaryObject(fixtureComponent, testCase, properties || {})
        fixture.install()
        return fixture
    }

    // The page in `parent` (the test's window when not given), `width` by `height` (800 when not given).
    function openPage(extra, width, parent, height) {
        const scope = AppRouter.open("/person/77", extra)
        verify(scope && !scope.failed)
        const page = createTemporaryObject(screenComponent, parent || testCase,
                                           {route: scope, width: width, height: height || 800})
        verify(page)
        scope.adopt(page)
        return page
    }

    function openTvPage(extra, parent) {
        const scope = AppRouter.open("/person/77", extra)
        verify(scope && !scope.failed)
        const root = createTemporaryObject(tvScene, parent || testCase, {route: scope})
        verify(root)
        scope.adopt(root)
        return root
    }

    function texts(parent, name) {
        return Items.shownItemsNamed(parent, name).map(item => item.text)
    }
    function chipTexts(page) {
        return ["chip_all", "chip_movies", "chip_tv"].map(name => Items.shownItemNamed(page, name))
                                                      .map(chip => chip ? Items.shownItemNamed(chip, "chipText").text : null)
    }
    function gridTitles(page) {
        const grid = page.content.grid
        const titles = []
        for (let i = 0; i < grid.count; ++i)
            titles.push(grid.model.get(i).title)
        return titles
    }
    // Scrolls the page until `item` is in view, then clicks it.
    function clickOn(page, item) {
        verify(item)
        const grid = page.content.grid
        const at = item.mapToItem(grid, 0, 0)
        if (at.y < 0 || at.y + item.height > grid.height) {
            grid.contentY += at.y - grid.height / 2
            waitForRendering(page)
        }
        tryVerify(() => Clicks.landsOn(item), 5000, "the item laid out and at rest")
        mouseClick(item)
    }
    function loaded(page) {
        tryCompare(page.face, "status", LoadStatus.Loaded)
        waitForRendering(page)
    }

    // --- the state table -------------------------------------------------------------------------------------

    function test_states_of_each_layout_data() {
        return [
            {tag: "mobile", width: 900, layout: "MobilePersonDetailsScreen", bar: true},
            {tag: "desktop", width: 1280, layout: "DesktopPersonDetailsScreen", bar: true},
            {tag: "television", width: 1280, layout: "TvPersonDetailsScreen", bar: false, television: true},
        ]
    }

    function test_states_of_each_layout(data) {
        const fixture = makeFixture({holding: true, answer: "", television: data.television === true})
        const page = data.television ? openTvPage({name: "Ana from the cast"}).screen
                                     : openPage({name: "Ana from the cast"}, data.width)
        compare(page.content.objectName, data.layout)
        compare(fixture.requests, [77])
        // Loading: the bar carries the route's name; the person is not there yet.
        compare(page.face.status, LoadStatus.Loading)
        verify(Items.shownItemNamed(page, "skeleton"))
        compare(texts(page, "appBarTitle"), data.bar ? ["Ana from the cast"] : [])
        compare(Items.shownItemNamed(page, "personName"), null)

        // A failed load: the message and Retry, without a bar.
        fixture.release()
        tryCompare(page.face, "status", LoadStatus.Error)
        compare(texts(page, "errorText"), ["Failed to load cast details."])
        compare(texts(page, "appBarTitle"), [])
        compare(Items.shownItemNamed(page, "skeleton"), null)

        // Retry starts again from loading, then shows the service's name.
        fixture.answer = answer(3, 2)
        const retry = Items.shownItemNamed(page, "retryButton")
        if (data.television)
            retry.DpadFocus.selected()
        else
            mouseClick(retry)
        compare(page.face.status, LoadStatus.Loading)
        compare(fixture.requests, [77, 77])
        fixture.release()
        loaded(page)
        compare(texts(page, "personName"), ["Ana Ruiz"])
        compare(texts(page, "appBarTitle"), data.bar ? ["Ana Ruiz"] : [])
        compare(Items.shownItemNamed(page, "errorView"), null)
    }

    function test_the_loading_bar_names_a_cast_member_without_a_route_name() {
        const fixture = makeFixture({holding: true, answer: answer(1, 0)})
        for (const width of [900, 1280]) {
            const page = openPage(undefined, width)
            compare(texts(page, "appBarTitle"), ["Cast Member"])
        }
        fixture.release()
    }

    // --- the loaded page -----------------------------------------------------------------------------------------

    function test_chips_count_and_filter_the_grid_data() {
        return [
            {tag: "mobile", width: 900, tvChip: "TV (2)"},
            {tag: "desktop", width: 1280, tvChip: "TV Series (2)"},
        ]
    }

    function test_chips_count_and_filter_the_grid(data) {
        makeFixture({answer: answer(3, 2)})
        const page = openPage({name: "Ana"}, data.width)
        loaded(page)
        compare(chipTexts(page), ["All (5)", "Movies (3)", data.tvChip])
        verify(Items.shownItemNamed(page, "chip_all").selected)
        // Films and series mixed, newest first.
        compare(gridTitles(page), ["Series 1", "Film 2", "Film 1", "Series 0", "Film 0"])
        clickOn(page, Items.shownItemNamed(page, "chip_movies"))
        compare(page.content.filter, "movies")
        compare(gridTitles(page), ["Film 2", "Film 1", "Film 0"])
        verify(Items.shownItemNamed(page, "chip_movies").selected)
        verify(!Items.shownItemNamed(page, "chip_all").selected)
        clickOn(page, Items.shownItemNamed(page, "chip_tv"))
        compare(gridTitles(page), ["Series 1", "Series 0"])
        waitForRendering(page)
        compare(Items.shownItemsNamed(page, "creditTile").length, 2)
    }

    function test_a_person_without_credits_counts_zero_and_shows_an_empty_grid() {
        makeFixture({answer: answer(0, 0)})
        const page = openPage({name: "Ana"}, 1280)
        loaded(page)
        compare(chipTexts(page), ["All (0)", "Movies (0)", "TV Series (0)"])
        compare(page.content.grid.count, 0)
        compare(Items.shownItemNamed(page, "knownForSection"), null)
        compare(Items.shownItemsNamed(page, "creditTile").length, 0)
    }

    function test_empty_facts_hide_their_parts_data() {
        return [
            {tag: "everything, mobile", width: 900, extra: {}, credits: 2,
             badges: ["Department: Acting", "Born: 1980-01-02", "Origin: Seville, Spain"], biography: true},
            {tag: "no biography, desktop", width: 1280, extra: {biography: ""}, credits: 2,
             badges: ["Department: Acting", "Born: 1980-01-02", "Origin: Seville, Spain"], biography: false},
            {tag: "no birthday or origin, desktop", width: 1280, extra: {birthday: null, place_of_birth: ""},
             credits: 0, badges: ["Department: Acting"], biography: true},
            {tag: "default department, mobile", width: 900, extra: {known_for_department: null, birthday: ""},
             credits: 1, badges: ["Department: Acting", "Origin: Seville, Spain"], biography: true},
        ]
    }

    function test_empty_facts_hide_their_parts(data) {
        makeFixture({answer: answer(data.credits, 0, data.extra)})
        const page = openPage({name: "Ana"}, data.width)
        loaded(page)
        compare(texts(page, "factText"), data.badges)
        compare(Items.shownItemNamed(page, "biographyHeading") !== null, data.biography)
        compare(Items.shownItemNamed(page, "knownForSection") !== null, data.credits > 0)
        compare(Items.shownItemsNamed(page, "knownForTile").length, data.credits)
    }

    function test_the_biography_opens_and_closes() {
        makeFixture({answer: answer(1, 0)})
        for (const width of [900, 1280]) {
            const page = openPage({name: "Ana"}, width)
            loaded(page)
            const text = Items.shownItemNamed(page, "biographyText")
            verify(text.truncated)
            compare(texts(page, "biographyToggle"), ["Read More"])
            clickOn(page, Items.shownItemNamed(page, "biographyToggle"))
            compare(page.content.biographyExpanded, true, "width " + width)
            compare(texts(page, "biographyToggle"), ["Show Less"])
            verify(!text.truncated)
            clickOn(page, Items.shownItemNamed(page, "biographyToggle"))
            compare(texts(page, "biographyToggle"), ["Read More"])
        }
    }

    function test_a_poster_opens_its_title_page() {
        makeFixture({answer: answer(2, 1)})
        const page = openPage({name: "Ana"}, 1280)
        loaded(page)
        const tiles = Items.shownItemsNamed(page, "creditTile")
        const tile = tiles.find(t => t.item.title === "Series 0")
        verify(tile)
        clickOn(page, tile)
        compare(pushes.length, 1)
        compare(pushes[0].location, "/media/tv/200")
        compare(pushes[0].arguments.item.title, "Series 0")
    }

    function test_widening_shows_the_desktop_layout_and_loads_again() {
        const fixture = makeFixture({answer: answer(3, 2)})
        const page = openPage({name: "Ana"}, 900)
        loaded(page)
        compare(page.content.objectName, "MobilePersonDetailsScreen")
        clickOn(page, Items.shownItemNamed(page, "chip_tv"))
        clickOn(page, Items.shownItemNamed(page, "biographyToggle"))
        compare(page.content.filter, "tv")

        page.width = 1000
        compare(page.content.objectName, "MobilePersonDetailsScreen")
        compare(fixture.requests, [77])

        page.width = 1200
        compare(page.content.objectName, "DesktopPersonDetailsScreen")
        compare(fixture.requests, [77, 77])
        compare(page.content.filter, "all")
        compare(page.content.biographyExpanded, false)
        loaded(page)
        compare(gridTitles(page), ["Series 1", "Film 2", "Film 1", "Series 0", "Film 0"])
        verify(Items.shownItemNamed(page, "chip_all").selected)
    }

    function test_the_filter_survives_a_reload_of_the_same_layout() {
        const fixture = makeFixture({answer: answer(3, 2)})
        const page = openPage({name: "Ana"}, 1280)
        loaded(page)
        clickOn(page, Items.shownItemNamed(page, "chip_movies"))
        page.face.load()
        loaded(page)
        compare(page.content.filter, "movies")
        compare(gridTitles(page), ["Film 2", "Film 1", "Film 0"])
        compare(fixture.requests, [77, 77])
    }

    // --- where the page stands -------------------------------------------------------------------------------------

    function test_a_page_with_few_credits_opens_at_its_top_data() {
        const rows = [
            {tag: "desktop 1280x800, seven credits", width: 1280, height: 800, films: 4, series: 3},
            {tag: "desktop 1280x800, two credits", width: 1280, height: 800, films: 2, series: 0},
            {tag: "desktop 1600x1000, seven credits", width: 1600, height: 1000, films: 4, series: 3,
             shot: "person_desktop_1600x1000.png"},
            {tag: "mobile 900x800, seven credits", width: 900, height: 800, films: 4, series: 3},
            {tag: "mobile 900x1100, three credits", width: 900, height: 1100, films: 2, series: 1},
            {tag: "television 1280x800, seven credits", width: 1280, height: 800, films: 4, series: 3, television: true},
            {tag: "television 1920x1080, seven credits", width: 1920, height: 1080, films: 4, series: 3,
             television: true},
        ]
        for (let credits = 2; credits <= 7; ++credits)
            rows.push({tag: "desktop 1920x1080, " + credits + " credits", width: 1920, height: 1080,
                       films: Math.ceil(credits / 2), series: Math.floor(credits / 2)})
        return rows
    }

    // The header grows as the person arrives; the page stays at its top whatever the length of the grid and the
    // size of the window.
    function test_a_page_with_few_credits_opens_at_its_top(data) {
        const fixture = makeFixture({holding: true, answer: answer(data.films, data.series),
                                     television: data.television === true})
        const window = createTemporaryObject(windowComponent, testCase, {width: data.width, height: data.height})
        tryVerify(() => window.visible && window.contentItem.width === data.width, 5000, "the window takes its size")
        const page = data.television ? openTvPage({name: "Ana"}, window.contentItem).screen
                                     : openPage({name: "Ana"}, data.width, window.contentItem, data.height)
        fixture.release()
        loaded(page)
        const grid = page.content.grid
        compare(grid.count, data.films + data.series)
        const name = Items.shownItemNamed(page, "personName")
        const atTop = () => Math.abs(grid.contentY - (grid.originY - grid.topMargin)) < 0.5
        const where = () => "contentY " + grid.contentY + ", top " + (grid.originY - grid.topMargin)
                            + ", name at " + name.mapToItem(grid, 0, 0).y
        for (let i = 0; i < 40 && !atTop(); ++i)
            wait(50)
        verify(atTop(), "the page is at its top: " + where())
        waitForRendering(page)
        verify(atTop(), "the page stays at its top: " + where())
        verify(name.mapToItem(grid, 0, 0).y >= 0, "the name is in view: " + where())
        if (!data.shot)
            return
        waitForPictures(page)
        fixtureDir = fixture.artifactsDir
        saveShot(page, data.shot, ["Ana Ruiz", "Known For"])
        compare(page.width, data.width)
    }

    function test_a_filter_chip_keeps_the_chips_where_they_are_data() {
        return [{tag: "mobile", width: 900}, {tag: "desktop", width: 1280}]
    }

    function test_a_filter_chip_keeps_the_chips_where_they_are(data) {
        makeFixture({answer: answer(14, 6)})
        const page = openPage({name: "Ana"}, data.width)
        loaded(page)
        const grid = page.content.grid
        // Scrolled down until the chips are near the top of the view.
        const chips = Items.shownItemNamed(page, "chip_movies")
        grid.contentY += chips.mapToItem(grid, 0, 0).y - 80
        waitForRendering(page)
        const before = chips.mapToItem(grid, 0, 0).y
        verify(Math.abs(before - 80) < 1, "the chips at " + before)
        tryVerify(() => Clicks.landsOn(chips), 5000, "the chips laid out and at rest")
        mouseClick(chips)
        compare(page.content.filter, "movies")
        waitForRendering(page)
        compare(chips.mapToItem(grid, 0, 0).y, before, "the chips stayed where they were")
        compare(gridTitles(page).length, 14)
    }

    function test_the_shortened_biography_has_no_blank_line() {
        const biography = "Ana Ruiz began on the stage.\n\nShe moved to film in 2001.\n \n\nShe teaches acting."
        makeFixture({answer: answer(1, 0, {biography: biography})})
        for (const width of [900, 1280]) {
            const page = openPage({name: "Ana"}, width)
            loaded(page)
            const text = Items.shownItemNamed(page, "biographyText")
            compare(text.text, "Ana Ruiz began on the stage.\nShe moved to film in 2001.\nShe teaches acting.")
            clickOn(page, Items.shownItemNamed(page, "biographyToggle"))
            compare(text.text, biography, "the whole biography when open")
        }
    }

    // --- television ----------------------------------------------------------------------------------------------

    function test_television_biography_takes_the_focus_and_toggles() {
        makeFixture({answer: answer(3, 2), television: true})
        const root = openTvPage({name: "Ana"})
        const page = root.screen
        loaded(page)
        const card = Items.shownItemNamed(page, "biographyCard")
        tryVerify(() => card.DpadFocus.focused, 2000, "the biography card has the focus")
        compare(root.currentItem, card)
        keyClick(Qt.Key_Return)
        compare(page.content.biographyExpanded, true)
        compare(texts(page, "biographyToggle"), ["Show Less"])
        keyClick(Qt.Key_Return)
        compare(page.content.biographyExpanded, false)
    }

    function test_television_without_biography_nothing_asks_for_the_focus() {
        makeFixture({answer: answer(3, 2, {biography: ""}), television: true})
        const page = openTvPage({name: "Ana"}).screen
        loaded(page)
        compare(Items.shownItemNamed(page, "biographyCard"), null)
        for (const name of ["knownForTile_0", "chip_all", "creditTile_0"])
            compare(Items.shownItemNamed(page, name).DpadFocus.autoFocus, false, name)
    }

    function test_television_chips_remember_the_last_one() {
        makeFixture({answer: answer(3, 2), television: true})
        const root = openTvPage({name: "Ana"})
        const page = root.screen
        loaded(page)
        const card = Items.shownItemNamed(page, "biographyCard")
        tryVerify(() => card.DpadFocus.focused, 2000)
        // Card, Known For, chips.
        keyClick(Qt.Key_Down)
        verify(root.currentItem.objectName.startsWith("knownForTile_"), root.currentItem.objectName)
        keyClick(Qt.Key_Down)
        verify(root.currentItem.objectName.startsWith("chip_"), root.currentItem.objectName)
        verify(Items.shownItemNamed(page, "chip_all").DpadFocus.requestFocus())
        keyClick(Qt.Key_Right)
        compare(root.currentItem.objectName, "chip_movies")
        keyClick(Qt.Key_Return)
        compare(page.content.filter, "movies")
        compare(gridTitles(page), ["Film 2", "Film 1", "Film 0"])
        // Into the grid and back: the chips' region returns to the chip focused last.
        keyClick(Qt.Key_Down)
        verify(root.currentItem.objectName.startsWith("creditTile_"), root.currentItem.objectName)
        keyClick(Qt.Key_Up)
        compare(root.currentItem.objectName, "chip_movies")
        // Up from the chips leaves the region; coming back down lands on the same chip.
        keyClick(Qt.Key_Up)
        verify(root.currentItem.objectName.startsWith("knownForTile_"), root.currentItem.objectName)
        keyClick(Qt.Key_Down)
        compare(root.currentItem.objectName, "chip_movies")
    }

    function test_television_select_on_a_poster_opens_its_title_page() {
        makeFixture({answer: answer(3, 2), television: true})
        const root = openTvPage({name: "Ana"})
        const page = root.screen
        loaded(page)
        tryVerify(() => Items.shownItemNamed(page, "biographyCard").DpadFocus.focused, 2000)
        keyClick(Qt.Key_Down)
        const tile = root.currentItem
        verify(tile.objectName.startsWith("knownForTile_"))
        verify(tile.isFocused)
        keyClick(Qt.Key_Return)
        compare(pushes.length, 1)
        compare(pushes[0].location, "/" + ["media", tile.item.mediaType, tile.item.id].join("/"))
        compare(pushes[0].arguments.item.id, tile.item.id)
    }

    function test_television_click_on_a_poster_opens_its_title_page_once_data() {
        return [{tag: "known for", name: "knownForTile_0"}, {tag: "credits", name: "creditTile_0"}]
    }

    function test_television_click_on_a_poster_opens_its_title_page_once(data) {
        makeFixture({answer: answer(3, 2), television: true})
        const root = openTvPage({name: "Ana"})
        const page = root.screen
        loaded(page)
        tryVerify(() => Items.shownItemNamed(page, "biographyCard").DpadFocus.focused, 2000)
        const grid = page.content.grid
        tryCompare(grid, "contentY", grid.originY - grid.topMargin)
        const tile = Items.shownItemNamed(page, data.name)
        clickOn(page, tile)
        compare(pushes.length, 1)
        compare(pushes[0].location, "/" + ["media", tile.item.mediaType, tile.item.id].join("/"))
        mouseMove(root, root.width - 1, root.height - 1)
    }

    // --- screenshots ----------------------------------------------------------------------------------------------

    // Saves the picture of `item` and answers it.
    // Grabs `item` until the picture draws `texts` (ShotFacts.faults), saves it as `file` and answers it.
    function saveShot(item, file, texts) {
        let fault = ""
        for (let attempt = 0; attempt < 50; ++attempt) {
            const shot = {image: undefined}
            verify(item.grabToImage(result => { shot.image = result.image }))
            tryVerify(() => shot.image !== undefined, 5000, "the grab of " + file)
            fault = ShotFacts.faults(item, shot.image, texts)
            if (fault === "") {
                verify(ShotFacts.save(shot.image, fixtureDir + "/" + file), "could not save " + file)
                return shot.image
            }
        }
        compare(fault, "", file)
    }
    // Waits until two grabs of `item` in a row agree: its animations have ended.
    function settled(item) {
        let last = null
        tryVerify(() => {
            const next = grabImage(item)
            const same = last !== null && next.equals(last)
            last = next
            return same
        }, 5000, "the picture settles")
    }
    function waitForPictures(root) {
        tryVerify(() => ShotFacts.picturesInFlight(root).length === 0, 10000, "the pictures arrive")
        waitForRendering(root)
    }
    // The posters of the tiles named in `names` that `root` shows whole show their pictures; one at least does.
    function verifyPosters(root, names) {
        waitForPictures(root)
        const shot = {image: undefined}
        verify(root.grabToImage(result => { shot.image = result.image }))
        tryVerify(() => shot.image !== undefined)
        const tiles = [].concat(...names.map(name => Items.shownItemsNamed(root, name)))
                        .filter(tile => ShotFacts.shownWhole(tile, root))
        verify(tiles.length > 0, "no poster of " + names + " on the page")
        for (const tile of tiles)
            compare(ShotFacts.pictureFaults(shot.image, tile, root), "", tile.item.title)
    }
    // The colour of the picture at a point of `part` (default: its centre).
    function colourAt(image, root, part, x, y) {
        const at = part.mapToItem(root, x === undefined ? part.width / 2 : x, y === undefined ? part.height / 2 : y)
        return ShotFacts.colourAt(image, Qt.point(Math.round(at.x), Math.round(at.y)))
    }
    // Equal within what edge smoothing of the renderer moves a channel.
    function sameColour(actual, expected, what) {
        const a = Qt.color(actual), e = Qt.color(expected)
        const near = Math.abs(a.r - e.r) <= 0.08 && Math.abs(a.g - e.g) <= 0.08 && Math.abs(a.b - e.b) <= 0.08
        verify(near, what + ": " + actual + " is not " + expected)
    }

    property string fixtureDir: ""

    function test_zz_screenshots() {
        const fixture = makeFixture({answer: answer(14, 6), holding: true})
        fixtureDir = fixture.artifactsDir

        // Loading: the bar with the route's name over the still skeleton.
        const loading = openPage({name: "Asha Verma"}, 1280)
        waitForRendering(loading)
        shimmerStill(loading)
        let image = saveShot(loading, "person_desktop_loading.png", ["Asha Verma"])
        const skeletonPicture = Items.shownItemNamed(loading, "skeleton").children[0]
        verify(!Qt.colorEqual(colourAt(image, loading, skeletonPicture), AppTheme.background), "the skeleton is drawn")
        compare(texts(loading, "appBarTitle"), ["Asha Verma"])

        fixture.holding = false
        fixture.release()
        loaded(loading)
        waitForPictures(loading)
        settled(loading)
        image = saveShot(loading, "person_desktop.png", ["Ana Ruiz", "Known For"])
        // No profile picture: the person-icon box in its place.
        sameColour(colourAt(image, loading, Items.shownItemNamed(loading, "personIconBox"), 12, 40), AppTheme.surfaceElevated,
                   "the person-icon box")
        compare(texts(loading, "personName"), ["Ana Ruiz"])
        verifyPosters(loading, ["knownForTile"])

        const mobile = openPage({name: "Asha Verma"}, 900)
        loaded(mobile)
        waitForPictures(mobile)
        settled(mobile)
        image = saveShot(mobile, "person_mobile.png", ["Ana Ruiz", "Known For"])
        verifyPosters(mobile, ["knownForTile"])
        sameColour(colourAt(image, mobile, Items.shownItemNamed(mobile, "chip_all"), 14), AppTheme.primary, "the selected chip")
        verify(!Qt.colorEqual(colourAt(image, mobile, Items.shownItemNamed(mobile, "chip_movies"), 14), AppTheme.primary),
               "an unselected chip")

        fixture.television = true
        const tv = openTvPage({name: "Asha Verma"})
        loaded(tv.screen)
        const card = Items.shownItemNamed(tv.screen, "biographyCard")
        tryVerify(() => card.DpadFocus.focused, 2000)
        waitForPictures(tv)
        settled(tv)
        image = saveShot(tv, "person_tv.png", ["Ana Ruiz"])
        verifyPosters(tv, ["knownForTile_0", "knownForTile_1", "knownForTile_2", "knownForTile_3"])
        sameColour(colourAt(image, tv, card, 1), AppTheme.primary, "the focused biography card's border")
    }

    // Stops the page's shimmer so that its picture is the same at every run.
    function shimmerStill(page) {
        const boxes = Items.shownItemsNamed(page, "_ShimmerBox")
        verify(boxes.length > 0)
        boxes[0].animation.running = false
        boxes[0].animation.value = 0.5
        waitForRendering(page)
    }
}
