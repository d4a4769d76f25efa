import QtQuick
import QtQuick.Controls
import QtTest
import Zentaphor

// The focus root's key set: which keys select, go back, move or do nothing, and where keys go when a text
// field or a key catcher of its own has the keyboard.
TestCase {
    id: testCase
    name: "FocusKeys"
    when: windowShown
    width: 600
    height: 400
    visible: true

    component Tile: Rectangle {
        property int selections: 0
        // "key" or "click" per selection, each told before its selected().
        property var ways: []
        width: 80
        height: 40
        color: DpadFocus.visualFocus ? "white" : "#333333"
        DpadFocus.focusable: true
        DpadFocus.onSelected: selections += 1
        DpadFocus.onKeySelected: ways = ways.concat(["key" + selections])
        DpadFocus.onClicked: ways = ways.concat(["click" + selections])
    }

    // One tile in the middle with a neighbour on each side.
    Component {
        id: crossScene
        FocusRoot {
            property alias centreTile: centre
            property alias upTile: up
            property alias downTile: down
            property alias leftTile: left
            property alias rightTile: right
            property int backs: 0
            anchors.fill: parent
            onBackRequested: backs += 1
            Tile { id: centre; x: 200; y: 150 }
            Tile { id: up; x: 200; y: 50 }
            Tile { id: down; x: 200; y: 250 }
            Tile { id: left; x: 50; y: 150 }
            Tile { id: right; x: 350; y: 150 }
        }
    }

    function test_key_table_data() {
        return [
            {tag: "arrow up moves up", key: Qt.Key_Up, moves: "up"},
            {tag: "arrow down moves down", key: Qt.Key_Down, moves: "down"},
            {tag: "arrow left moves left", key: Qt.Key_Left, moves: "left"},
            {tag: "arrow right moves right", key: Qt.Key_Right, moves: "right"},
            {tag: "Select selects", key: Qt.Key_Select, selects: 1},
            {tag: "Enter selects", key: Qt.Key_Return, selects: 1},
            {tag: "keypad Enter selects", key: Qt.Key_Enter, modifiers: Qt.KeypadModifier, selects: 1},
            {tag: "Space selects", key: Qt.Key_Space, selects: 1},
            {tag: "Escape goes back", key: Qt.Key_Escape, backs: 1},
            {tag: "Go Back goes back", key: Qt.Key_Back, backs: 1},
            {tag: "context menu does nothing", key: Qt.Key_Menu},
            {tag: "a letter does nothing", key: Qt.Key_A},
            {tag: "Control+Enter does nothing", key: Qt.Key_Return, modifiers: Qt.ControlModifier}
        ]
    }

    function test_key_table(data) {
        const root = createTemporaryObject(crossScene, testCase)
        verify(root.centreTile.DpadFocus.requestFocus())
        const modifiers = data.modifiers === undefined ? Qt.NoModifier : data.modifiers
        // Everything happens on key down.
        keyPress(data.key, modifiers)
        compare(root.centreTile.selections, data.selects === undefined ? 0 : data.selects)
        compare(root.backs, data.backs === undefined ? 0 : data.backs)
        compare(root.currentItem, data.moves === undefined ? root.centreTile : root[data.moves + "Tile"])
        verify(root.currentItem.DpadFocus.focused)
        keyRelease(data.key, modifiers)
        compare(root.centreTile.selections, data.selects === undefined ? 0 : data.selects)
        compare(root.backs, data.backs === undefined ? 0 : data.backs)
    }

    function test_injected_key_set() {
        const root = createTemporaryObject(crossScene, testCase)
        // Qt has no key codes for game-pad buttons; a game-pad bridge sends these.
        compare(root.keyMap.actionFor(DpadFocus.GamepadButtonA), DpadFocus.Select)
        compare(root.keyMap.actionFor(DpadFocus.GamepadButtonB), DpadFocus.Back)
        root.centreTile.DpadFocus.requestFocus()
        root.keyMap.bind(Qt.Key_F2, DpadFocus.Select)
        root.keyMap.unbind(Qt.Key_Space)
        keyClick(Qt.Key_F2)
        compare(root.centreTile.selections, 1)
        keyClick(Qt.Key_Space)
        compare(root.centreTile.selections, 1)
        root.keyMap.reset()
        keyClick(Qt.Key_Space)
        compare(root.centreTile.selections, 2)
    }

    function test_focus_looks_follow_the_last_input() {
        const root = createTemporaryObject(crossScene, testCase)
        root.centreTile.DpadFocus.requestFocus()
        verify(root.centreTile.DpadFocus.focused)
        verify(!root.centreTile.DpadFocus.visualFocus)
        keyClick(Qt.Key_Right)
        verify(root.rightTile.DpadFocus.visualFocus)
        verify(!root.centreTile.DpadFocus.focused)
        mouseClick(root, 5, 5)
        verify(root.rightTile.DpadFocus.focused)
        verify(!root.rightTile.DpadFocus.visualFocus)
        root.alwaysShowFocus = true
        verify(root.rightTile.DpadFocus.visualFocus)
    }

    Component {
        id: clickScene
        FocusRoot {
            property alias plain: plain
            property alias withArea: withArea
            property alias area: area
            anchors.fill: parent
            Tile { id: plain; x: 20; y: 20 }
            Tile {
                id: withArea
                x: 200
                y: 20
                MouseArea {
                    id: area
                    property int clicks: 0
                    anchors.fill: parent
                    onClicked: clicks += 1
                }
            }
        }
    }

    function test_select_key_and_click_tell_themselves_apart() {
        const root = createTemporaryObject(crossScene, testCase)
        verify(root.centreTile.DpadFocus.requestFocus())
        keyClick(Qt.Key_Return)
        mouseClick(root.centreTile)
        keyClick(Qt.Key_Space)
        // A click on an item without the focus is a click too.
        mouseClick(root.rightTile)
        compare(root.centreTile.ways, ["key0", "click1", "key2"])
        compare(root.centreTile.selections, 3)
        compare(root.rightTile.ways, ["click0"])
        compare(root.rightTile.selections, 1)
    }

    function test_click_selects_unless_the_item_handles_it() {
        const root = createTemporaryObject(clickScene, testCase)
        mouseClick(root.plain)
        compare(root.plain.selections, 1)
        mouseClick(root.withArea)
        compare(root.area.clicks, 1)
        compare(root.withArea.selections, 0)
        // A press that ends outside the item is no click.
        mousePress(root.plain, 10, 10)
        mouseRelease(root.plain, 300, 300)
        compare(root.plain.selections, 1)
    }

    Component {
        id: fieldScene
        FocusRoot {
            property alias above: above
            property alias field: field
            property alias below: below
            property int backs: 0
            anchors.fill: parent
            onBackRequested: backs += 1
            Tile { id: above; x: 20; y: 10 }
            TextField { id: field; x: 20; y: 80; width: 200; text: "abc" }
            Tile { id: below; x: 20; y: 200 }
        }
    }

    function test_keys_typed_into_a_text_field_stay_there() {
        const root = createTemporaryObject(fieldScene, testCase)
        root.field.forceActiveFocus()
        root.field.cursorPosition = 3
        wait(0)
        verify(root.field.activeFocus)
        compare(root.currentItem, null)
        keyClick(Qt.Key_Left)
        compare(root.field.cursorPosition, 2)
        keyClick(Qt.Key_Up)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Right)
        verify(root.field.activeFocus)
        compare(root.currentItem, null)
        keyClick(Qt.Key_Space)
        keyClick(Qt.Key_Return)
        compare(root.field.text, "abc ")
        compare(root.above.selections + root.below.selections, 0)
        verify(root.field.activeFocus)
        // A back key the field does not use still goes back.
        keyClick(Qt.Key_Escape)
        compare(root.backs, 1)
        verify(root.field.activeFocus)
    }

    Component {
        id: chainScene
        FocusRoot {
            property alias page: page
            property alias keeper: keeper
            property int backs: 0
            anchors.fill: parent
            onBackRequested: backs += 1
            Item {
                id: page
                property string query: "qa"
                anchors.fill: parent
                DpadFocus.onBackPressed: (event) => {
                    if (query !== "") {
                        query = ""
                        event.accepted = true
                    }
                }
                Tile {
                    id: keeper
                    property bool keepsBack: false
                    x: 20
                    y: 20
                    DpadFocus.onActionPressed: (event) => {
                        if (event.action === DpadFocus.Back && keepsBack)
                            event.accepted = true
                    }
                }
            }
        }
    }

    function test_back_chain_item_then_page_then_default() {
        const root = createTemporaryObject(chainScene, testCase)
        root.keeper.DpadFocus.requestFocus()
        // The page's handler sees the back key first and keeps it while it has a query to clear.
        keyClick(Qt.Key_Escape)
        compare(root.page.query, "")
        compare(root.backs, 0)
        // Then the default: the navigation is asked to go back.
        keyClick(Qt.Key_Back)
        compare(root.backs, 1)
        // An item that uses the key keeps it from the page and from the default.
        root.page.query = "x"
        root.keeper.keepsBack = true
        keyClick(Qt.Key_Escape)
        compare(root.page.query, "x")
        compare(root.backs, 1)
    }

    Component {
        id: catcherScene
        FocusRoot {
            property alias catcher: catcher
            property alias tile: tile
            anchors.fill: parent
            Item {
                id: catcher
                property int lefts: 0
                x: 300
                y: 200
                width: 50
                height: 50
                Keys.onLeftPressed: (event) => {
                    lefts += 1
                    event.accepted = true
                }
            }
            Tile { id: tile; x: 20; y: 20 }
        }
    }

    function test_a_key_catcher_sees_keys_first_and_keeps_the_focus() {
        const root = createTemporaryObject(catcherScene, testCase)
        root.catcher.forceActiveFocus()
        wait(0)
        verify(root.catcher.activeFocus)
        keyClick(Qt.Key_Left)
        compare(root.catcher.lefts, 1)
        verify(root.catcher.activeFocus)
        // A move it leaves brings the focus back to the focusable items.
        keyClick(Qt.Key_Up)
        compare(root.currentItem, root.tile)
        verify(root.tile.activeFocus)
    }

    // A page tile under a modal sheet: the sheet's rows, one asking for the first focus, and its close policy.
    Component {
        id: sheetScene
        FocusRoot {
            property alias pageTile: pageTile
            property alias sheet: sheet
            property alias first: first
            property alias second: second
            property int backs: 0
            anchors.fill: parent
            onBackRequested: backs += 1
            Tile { id: pageTile; x: 20; y: 20 }
            Popup {
                id: sheet
                property bool asks: true
                modal: true
                x: 100
                y: 150
                width: 300
                height: 200
                closePolicy: Popup.CloseOnEscape
                Tile { id: first; x: 10; y: 10; DpadFocus.autoFocus: sheet.asks }
                Tile { id: second; x: 10; y: 100 }
            }
        }
    }

    function test_a_sheet_takes_the_focus_from_the_page_and_its_keys_stay_in_it() {
        const root = createTemporaryObject(sheetScene, testCase)
        root.pageTile.DpadFocus.requestFocus()
        root.sheet.open()
        tryVerify(() => root.first.DpadFocus.focused, 2000, "the row asking for the focus has it")
        keyClick(Qt.Key_Down)
        verify(root.second.DpadFocus.focused)
        keyClick(Qt.Key_Up)
        keyClick(Qt.Key_Up)
        verify(root.first.DpadFocus.focused)
        keyClick(Qt.Key_Return)
        compare(root.first.selections, 1)
        compare(root.pageTile.selections, 0)
    }

    function test_keys_pressed_beneath_a_sheet_bring_the_focus_into_it_data() {
        return [
            {tag: "Return", key: Qt.Key_Return},
            {tag: "Space", key: Qt.Key_Space},
            {tag: "arrow", key: Qt.Key_Up},
        ]
    }
    function test_keys_pressed_beneath_a_sheet_bring_the_focus_into_it(data) {
        const root = createTemporaryObject(sheetScene, testCase)
        root.sheet.asks = false
        root.sheet.open()
        tryVerify(() => root.sheet.opened)
        // The page's tile took the keyboard back while the sheet is up.
        root.pageTile.forceActiveFocus()
        wait(0)
        keyClick(data.key)
        compare(root.pageTile.selections, 0)
        verify(root.first.DpadFocus.focused || root.second.DpadFocus.focused)
        verify(root.sheet.opened)
    }

    function test_back_closes_the_topmost_sheet_only_data() {
        return [
            {tag: "Escape from a row", key: Qt.Key_Escape, inside: true, policy: Popup.CloseOnEscape, closes: true},
            {tag: "Back from a row", key: Qt.Key_Back, inside: true, policy: Popup.CloseOnEscape, closes: true},
            {tag: "Escape from the page beneath", key: Qt.Key_Escape, inside: false, policy: Popup.CloseOnEscape, closes: true},
            {tag: "a sheet that must stay", key: Qt.Key_Escape, inside: true, policy: Popup.NoAutoClose, closes: false},
        ]
    }
    function test_back_closes_the_topmost_sheet_only(data) {
        const root = createTemporaryObject(sheetScene, testCase)
        root.sheet.closePolicy = data.policy
        root.sheet.open()
        tryVerify(() => root.first.DpadFocus.focused)
        if (!data.inside) {
            root.pageTile.forceActiveFocus()
            wait(0)
        }
        keyClick(data.key)
        if (data.closes)
            tryVerify(() => !root.sheet.visible)
        else
            verify(root.sheet.opened)
        compare(root.backs, 0)
        if (!data.closes)
            return
        // The focus comes back to the page, where back goes back.
        tryVerify(() => root.pageTile.DpadFocus.focused)
        keyClick(data.key)
        compare(root.backs, 1)
    }
}
