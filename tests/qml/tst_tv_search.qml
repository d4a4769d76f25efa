import QtQuick
import QtTest
import Zentaphor
import ZentaphorTest

// The television search: the on-screen keyboard typing the query, the events it sends, the back key, and the
// focus regions of the page.
TestCase {
    id: testCase
    name: "TvSearch"
    when: windowShown
    width: 1280
    height: 720
    visible: true

    Component {
        id: pageScene
        FocusRoot {
            property alias screen: screen
            property alias search: fake
            property int backs: 0
            anchors.fill: parent
            onBackRequested: backs += 1
            SearchFaceStandIn { id: fake }
            TvSearchScreen {
                id: screen
                anchors.fill: parent
                face: fake
            }
        }
    }

    function makePage(properties) {
        const root = createTemporaryObject(pageScene, testCase)
        verify(root)
        for (const name in properties || {})
            root.search[name] = properties[name]
        waitForRendering(root)
        return root
    }

    function item(root, name) {
        const found = findChild(root, name)
        verify(found, name)
        return found
    }

    function findChildren(parent, name) {
        let found = []
        for (let i = 0; i < parent.children.length; ++i) {
            const child = parent.children[i]
            if (child.objectName === name)
                found.push(child)
            found = found.concat(findChildren(child, name))
        }
        return found
    }

    function focusOn(root, name) {
        const target = item(root, name)
        waitForItemPolished(target.parent)
        verify(target.DpadFocus.requestFocus(), name)
    }

    // Focuses the key and selects it with the select key.
    function typeKey(root, label) {
        focusOn(root, "key_" + label)
        keyClick(Qt.Key_Return)
    }

    function test_letters_are_entered_in_lower_case_and_sent_after_every_key() {
        const root = makePage()
        typeKey(root, "Q")
        typeKey(root, "A")
        compare(root.screen.query, "qa")
        compare(root.search.queries, ["q", "qa"])
        compare(item(root, "queryText").text, "qa")
    }

    function test_action_keys_data() {
        return [
            {tag: "backspace removes the last character", start: "qa", key: "BACKSPACE", query: "q"},
            {tag: "backspace on an empty query sends an empty query", start: "", key: "BACKSPACE", query: ""},
            {tag: "backspace removes a whole code point", start: "a\uD83D\uDE00", key: "BACKSPACE", query: "a"},
            {tag: "space appends a blank", start: "qa", key: "SPACE", query: "qa "},
            {tag: "clear empties the query", start: "qa b", key: "CLEAR", query: ""}
        ]
    }

    function test_action_keys(data) {
        const root = makePage()
        root.screen.query = data.start
        typeKey(root, data.key)
        compare(root.screen.query, data.query)
        compare(root.search.queries, [data.query])
    }

    function test_mode_key_toggles_the_rows_and_sends_nothing() {
        const root = makePage()
        const keyboard = item(root, "_TvOnScreenKeyboard")
        focusOn(root, "key_MODE")
        compare(item(root, "key_MODE").caption, "&123")
        keyClick(Qt.Key_Return)
        compare(keyboard.symbols, true)
        compare(item(root, "key_MODE").caption, "ABC")
        compare(root.search.queries, [])
        compare(findChild(root, "key_Q"), null)
        // Symbols are entered as shown.
        for (const label of ["1", "@", "\"", "."])
            typeKey(root, label)
        compare(root.screen.query, "1@\".")
        compare(root.search.queries, ["1", "1@", "1@\"", "1@\"."])
        typeKey(root, "MODE")
        compare(keyboard.symbols, false)
        verify(findChild(root, "key_Q"))
        compare(root.search.queries.length, 4)
    }

    function test_back_clears_the_query_then_leaves() {
        const root = makePage()
        typeKey(root, "Q")
        keyClick(Qt.Key_Escape)
        compare(root.screen.query, "")
        compare(root.search.queries, ["q", ""])
        compare(root.backs, 0)
        compare(root.currentItem.objectName, "key_Q")
        keyClick(Qt.Key_Back)
        compare(root.backs, 1)
        compare(root.search.queries, ["q", ""])
    }

    function test_keyboard_edges_data() {
        return [
            {tag: "up on the top row stays", from: "key_T", key: Qt.Key_Up, to: "key_T"},
            {tag: "down on the action row stays", from: "key_SPACE", key: Qt.Key_Down, to: "key_SPACE"},
            {tag: "right on the rightmost key enters the results side", from: "key_P", key: Qt.Key_Right,
                to: "genre_28"},
            {tag: "down on the last genre tile stays", from: "genre_10749", key: Qt.Key_Down, to: "genre_10749"},
            {tag: "down on the last but one genre tile stays", from: "genre_53", key: Qt.Key_Down, to: "genre_53"}
        ]
    }

    function test_keyboard_edges(data) {
        const root = makePage()
        focusOn(root, data.from)
        keyClick(data.key)
        compare(root.currentItem.objectName, data.to)
    }

    function test_coming_back_to_the_keyboard_focuses_the_last_key() {
        const root = makePage()
        focusOn(root, "key_O")
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Right)
        verify(root.currentItem.objectName.startsWith("genre_"))
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Left)
        compare(root.currentItem.objectName, "key_P")
    }

    function test_recent_searches() {
        const root = makePage({history: ["dune", "alien"]})
        focusOn(root, "recent_1")
        keyClick(Qt.Key_Return)
        compare(root.screen.query, "alien")
        compare(root.search.queries, ["alien"])
        focusOn(root, "clearAll")
        keyClick(Qt.Key_Return)
        compare(root.search.clears, 1)
    }

    function test_results_and_empty_views() {
        const root = makePage()
        root.search.addResult({key: "movie:1", id: 1, mediaType: "movie", title: "Dune", overview: "",
                                       posterUrl: "", year: "2021", rating: "8.0", typeLabel: "Movie"})
        root.search.addResult({key: "person:2", id: 2, mediaType: "person", title: "", overview: "Acting",
                                       posterUrl: "", year: "", rating: "0.0", typeLabel: "Person"})
        root.search.addResult({key: "movie:3", id: 3, mediaType: "movie", title: "Arrakis", overview: "",
                                       posterUrl: "", year: "", rating: "0.0", typeLabel: "Movie"})
        root.search.kind = "success"
        const grid = item(root, "tv_search_results")
        waitForItemPolished(grid)
        compare(grid.count, 3)
        const tiles = findChildren(grid, "tvSearchResultTile")
        compare(tiles.length, 3)
        const byId = id => tiles.find(t => t.item.id === id)
        const film = byId(1)
        const person = byId(2)
        const undated = byId(3)
        compare(findChild(film, "tileTitle").text, "Dune")
        compare(findChild(film, "tileRating").text, "8.0 • 2021")
        verify(findChild(film, "ratingRow").visible)
        verify(!findChild(film, "tileDepartment").visible)
        // A person: "Unknown" without a name, the department in place of the rating line.
        compare(findChild(person, "tileTitle").text, "Unknown")
        verify(findChild(person, "tileDepartment").visible)
        compare(findChild(person, "tileDepartment").text, "Acting")
        verify(!findChild(person, "ratingRow").visible)
        // Without a year the rating stands alone, also when it is 0.0.
        compare(findChild(undated, "tileRating").text, "0.0")

        root.search.kind = "empty"
        root.search.query = "zzz"
        compare(item(root, "noResults").text, "No results for \"zzz\"")
    }

    function test_a_result_opens_once_by_the_select_key_or_a_click() {
        const root = makePage()
        root.search.addResult({key: "movie:1", id: 1, mediaType: "movie", title: "Dune", overview: "",
                                       posterUrl: "", year: "2021", rating: "8.0", typeLabel: "Movie"})
        root.search.addResult({key: "movie:3", id: 3, mediaType: "movie", title: "Arrakis", overview: "",
                                       posterUrl: "", year: "", rating: "0.0", typeLabel: "Movie"})
        root.search.kind = "success"
        const grid = item(root, "tv_search_results")
        waitForItemPolished(grid)
        const tiles = findChildren(grid, "tvSearchResultTile")
        const second = tiles.find(t => t.item.id === 3)
        verify(second.DpadFocus.requestFocus())
        verify(second.isFocused)
        keyClick(Qt.Key_Return)
        compare(root.search.opened, [1])
        mouseClick(tiles.find(t => t.item.id === 1))
        compare(root.search.opened, [1, 0])
    }

    function test_grab() {
        const root = makePage({history: ["dune", "alien"]})
        typeKey(root, "D")
        focusOn(root, "key_U")
        root.alwaysShowFocus = true
        waitForRendering(root)
        const done = {saved: false, image: undefined}
        root.screen.grabToImage((result) => {
            done.image = result.image
            done.saved = result.saveToFile("artifacts/tv_search_screen.png")
        })
        tryVerify(() => done.saved)
        compare(ShotFacts.faults(root.screen, done.image, ["dune", "alien"]), "")
    }

    // The results as a television shows them: posters from the picture server, the focused one framed.
    function test_grab_results() {
        const root = makePage()
        const titles = ["Dune", "Dune: Prophecy", "Dune: Part Two", "Denis Villeneuve", "Jodorowsky's Dune"]
        for (let i = 0; i < titles.length; ++i) {
            const person = i === 3
            root.search.addResult({id: i + 1, mediaType: person ? "person" : "movie", title: titles[i],
                                   overview: person ? "Directing" : "", year: person ? "" : "2021",
                                   rating: person ? "0.0" : "7.9",
                                   posterUrl: ImageFake.url("/t/p/w500/fx_p_" + (5001 + i) + ".png")})
        }
        root.search.query = "dune"
        root.search.kind = "success"
        const grid = item(root, "tv_search_results")
        waitForItemPolished(grid)
        const tiles = findChildren(grid, "tvSearchResultTile")
        compare(tiles.length, 5)
        const first = tiles.find(t => t.item.id === 1)
        verify(first.DpadFocus.requestFocus())
        root.alwaysShowFocus = true
        // Every poster has arrived from the picture server and shows in place of the fallback.
        for (const tile of tiles) {
            const picture = findChild(tile, "picture")
            tryVerify(() => picture.status === Image.Ready, 10000, tile.item.title)
            verify(!findChild(tile, "posterImage").failed, tile.item.title)
        }
        tryVerify(() => ShotFacts.picturesInFlight(root.screen).length === 0, 10000, "the pictures fade in")
        waitForRendering(root)
        const done = {saved: false, image: undefined}
        root.screen.grabToImage((result) => {
            done.image = result.image
            done.saved = result.saveToFile("artifacts/tv_search_results.png")
        })
        tryVerify(() => done.saved)
        compare(ShotFacts.faults(root.screen, done.image, ["Dune: Prophecy", "Denis Villeneuve"]), "")
        for (const tile of tiles)
            compare(ShotFacts.pictureFaults(done.image, findChild(tile, "posterImage"), root.screen), "",
                    tile.item.title)
    }
}
