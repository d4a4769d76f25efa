import QtQuick
import QtQuick.Controls
import QtTest
import Zentaphor
import "items.js" as Items

// The D-pad focus root around the navigator: the focus comes back to the uncovered page when the page that
// held it is popped, and keys typed into a text field stay with the field.
TestCase {
    id: testCase
    name: "RouterFocus"
    when: windowShown
    width: 1280
    height: 720
    visible: true

    Component {
        id: appComponent
        ZentaphorApp {
            width: testCase.width
            height: testCase.height
        }
    }

    function settle(stack) {
        tryCompare(stack, "busy", false)
    }

    function test_focus_returns_to_the_uncovered_page_after_a_pop() {
        const app = createTemporaryObject(appComponent, testCase)
        const rootStack = app.navigator.rootStack
        AppRouter.push("/library/settings")
        settle(rootStack)
        const titleBack = Items.itemNamed(rootStack.currentItem, "backButton")
        verify(titleBack.DpadFocus.requestFocus())
        compare(app.focusRoot.currentItem, titleBack)

        AppRouter.push("/library/history")
        settle(rootStack)
        const historyBack = Items.itemNamed(rootStack.currentItem, "placeholderBack")
        tryCompare(app.focusRoot, "currentItem", historyBack)

        AppRouter.pop()
        tryCompare(app.focusRoot, "currentItem", titleBack)
        verify(titleBack.activeFocus)
        settle(rootStack)
        compare(app.focusRoot.currentItem, titleBack)
    }

    function test_keys_typed_into_a_text_field_stay_with_the_field() {
        const app = createTemporaryObject(appComponent, testCase)
        const rootStack = app.navigator.rootStack
        AppRouter.push("/library/settings")
        settle(rootStack)
        const page = rootStack.currentItem
        const field = Qt.createQmlObject('import QtQuick.Controls; TextField { width: 200; text: "dune" }',
                                         page.content)
        field.forceActiveFocus()
        field.cursorPosition = 4
        keyClick(Qt.Key_Left)
        compare(field.cursorPosition, 3)
        keyClick(Qt.Key_Space)
        compare(field.text, "dun e")
        verify(field.activeFocus)
        compare(rootStack.depth, 2)
    }
}
