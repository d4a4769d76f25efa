import QtQuick
import QtTest
import Zentaphor
import ZentaphorTest
import "clicks.js" as Clicks
import "items.js" as Items

// The live sports page opened through its route over a scripted answer: sections and counts, the sport
// chips, start times and the feed sheet, whose rows open only feeds with an http(s) address.
TestCase {
    id: testCase
    name: "LiveSportsScreen"
    when: windowShown
    width: 1280
    height: 800
    visible: true

    property var pushes: []

    readonly property string answer: JSON.stringify({
        success: true,
        data: [
            {id: "e1", sport: "soccer", title: "Derby", status: "LIVE", startTime: "2026-12-14T18:30:00Z",
             league: {name: "Premier League"},
             homeTeam: {name: "Harbour City"}, awayTeam: {name: ""},
             streams: [
                 {id: "s1", provider: "alpha", url: "https://feeds.example.test/derby", label: "Main Feed",
                  quality: "FHD", language: "Spanish"},
                 {id: "s2", provider: "beta", url: "javascript:alert(1)"},
                 {id: "s3", url: "file:///etc/passwd", provider: ""},
                 {id: "s4", provider: "gamma", url: ""}
             ]},
            {id: "e2", sport: "cricket", title: "Test Match <b>Day 2</b>", status: "upcoming",
             startTime: "2026-12-15T09:05:00Z", league: {name: "Series"}, streams: []},
            {id: "e3", sport: "basketball", title: "Finals", status: "finished", startTime: "2026-12-13T01:00:00Z",
             streams: [{id: "s5", provider: "delta", url: "https://feeds.example.test/finals"}]}
        ]
    })

    Connections {
        target: AppRouter
        function onPushRequested(scope) {
            testCase.pushes.push({location: scope.location, arguments: scope.arguments})
        }
    }

    Component {
        id: fixtureComponent
        ScriptedRoutes {}
    }
    Component {
        id: screenComponent
        LiveSportsScreen {}
    }

    function init() {
        pushes = []
    }

    function openScreen() {
        const fixture = createTemporaryObject(fixtureComponent, testCase)
        fixture.installLiveSportsRoute(answer)
        const scope = AppRouter.open("/live-sports")
        verify(scope && !scope.failed)
        const screen = createTemporaryObject(screenComponent, testCase,
                                             {route: scope, width: testCase.width, height: testCase.height})
        scope.adopt(screen)
        tryCompare(screen.face, "status", LoadStatus.Loaded)
        compare(fixture.liveSportsRequests, 1)
        waitForRendering(screen)
        return {screen: screen, fixture: fixture}
    }

    function texts(parent, name) {
        return Items.shownItemsNamed(parent, name).map(item => item.text)
    }

    // "hh:mm AM" in the device's zone, as the cards show a start time.
    function localTime(iso) {
        const date = new Date(iso)
        const hours = date.getHours()
        const twelve = hours % 12 === 0 ? 12 : hours % 12
        const pad = n => (n < 10 ? "0" : "") + n
        return pad(twelve) + ":" + pad(date.getMinutes()) + " "
               + (hours < 12 ? Qt.locale().amText : Qt.locale().pmText)
    }

    function cardTitled(screen, title) {
        return Items.shownItemsNamed(screen, "LiveSportsEventCard").find(card => card.event.displayTitle === title)
    }

    function test_sections_list_live_events_first_then_each_sport() {
        const screen = openScreen().screen
        tryVerify(() => Items.shownItemNamed(screen, "eventSections") !== null)
        compare(texts(screen, "sectionTitle"), ["🔥 Popular Live Now", "SOCCER", "CRICKET", "BASKETBALL"])
        compare(texts(screen, "sectionCount"), ["1 events", "1 events", "1 events", "1 events"])
        // The live event shows twice; the team badges show "?" for a team without a name.
        const derby = Items.shownItemsNamed(screen, "LiveSportsEventCard").filter(c => c.event.displayTitle === "Harbour City vs ")
        compare(derby.length, 2)
        compare(texts(derby[0], "statusText"), ["LIVE"])
        compare(texts(derby[0], "teamInitial"), ["H", "?"])
        // Times of events that are not live read in the device's zone.
        compare(texts(cardTitled(screen, "Test Match <b>Day 2</b>"), "statusText"),
                [localTime("2026-12-15T09:05:00Z")])
        compare(texts(cardTitled(screen, "Finals"), "statusText"), [localTime("2026-12-13T01:00:00Z")])
        // The service's texts are plain.
        compare(Items.shownItemNamed(cardTitled(screen, "Test Match <b>Day 2</b>"), "eventTitle").textFormat, Text.PlainText)
        compare(texts(cardTitled(screen, "Finals"), "leagueText"), ["BASKETBALL"])
    }

    function test_sport_chips_filter_the_loaded_events_without_a_request() {
        const opened = openScreen()
        const screen = opened.screen
        mouseClick(Items.shownItemNamed(screen, "chip_cricket"))
        tryVerify(() => Items.shownItemNamed(screen, "eventGrid") !== null)
        compare(Items.shownItemsNamed(screen, "LiveSportsEventCard").map(c => c.event.id), ["e2"])
        verify(Items.shownItemNamed(screen, "chip_cricket").selected)
        verify(!Items.shownItemNamed(screen, "chip_all").selected)

        screen.face.selectSport("golf")
        tryVerify(() => Items.shownItemNamed(screen, "_EmptyView") !== null)

        mouseClick(Items.shownItemNamed(screen, "chip_all"))
        tryVerify(() => Items.shownItemNamed(screen, "eventSections") !== null)
        verify(Items.shownItemNamed(screen, "chip_all").selected)
        compare(opened.fixture.liveSportsRequests, 1)
    }

    function test_feed_rows_open_only_openable_addresses_in_the_web_player() {
        const screen = openScreen().screen
        const derby = cardTitled(screen, "Harbour City vs ")
        mouseClick(derby)
        const sheet = screen.streamSheet
        tryCompare(sheet, "opened", true)
        waitForRendering(sheet.contentItem)
        const content = sheet.contentItem
        compare(Items.shownItemNamed(content, "sheetTitle").text, "Harbour City vs ")
        compare(Items.shownItemNamed(content, "sheetSubtitle").text, "Premier League")
        // The feed without an address is not listed.
        compare(texts(content, "feedLabel"), ["Main Feed", "beta Feed", " Feed"])
        compare(texts(content, "feedDetails"), ["FHD • Spanish", "HD • English", "HD • English"])

        mouseClick(Items.shownItemNamed(content, "feedRow_1"))
        mouseClick(Items.shownItemNamed(content, "feedRow_2"))
        compare(pushes.length, 0, "javascript: and file: feeds do nothing")

        mouseClick(Items.shownItemNamed(content, "feedRow_0"))
        compare(pushes.length, 1)
        compare(pushes[0].location, "/embed-player")
        compare(pushes[0].arguments.url, "https://feeds.example.test/derby")
        verify(sheet.opened, "the sheet stays open")
        sheet.close()
        tryCompare(sheet, "visible", false)
    }

    function test_an_event_without_feeds_says_so() {
        const screen = openScreen().screen
        // The cricket section lies below the fold.
        Items.shownItemNamed(screen, "liveSportsList").contentY = 400
        waitForRendering(screen)
        const card = cardTitled(screen, "Test Match <b>Day 2</b>")
        tryVerify(() => Clicks.landsOn(card), 5000, "the card laid out and at rest")
        mouseClick(card)
        const sheet = screen.streamSheet
        tryCompare(sheet, "opened", true)
        waitForRendering(sheet.contentItem)
        compare(Items.shownItemNamed(sheet.contentItem, "noStreams").text, "No active streams available right now.")
        compare(Items.shownItemNamed(sheet.contentItem, "sheetSubtitle").text, "Series")
        sheet.close()
        tryCompare(sheet, "visible", false)
    }

    function test_screenshot_of_live_sports() {
        const opened = openScreen()
        waitForRendering(opened.screen)
        const shot = {saved: false, image: undefined}
        const path = opened.fixture.artifactsDir + "/live_sports.png"
        verify(opened.screen.grabToImage(result => {
            shot.image = result.image
            shot.saved = result.saveToFile(path)
        }))
        tryVerify(() => shot.saved, 3000, "saved " + path)
        compare(ShotFacts.faults(opened.screen, shot.image, ["Harbour City"]), "")
    }
}
