import QtQuick
import QtQuick.Controls
import QtTest
import Zentaphor

// The update dialog driven by an injected check state.
TestCase {
    id: testCase
    name: "UpdateDialog"
    when: windowShown
    width: 900
    height: 700
    visible: true

    component FakeState: QtObject {
        property bool checking: false
        property bool updateAvailable: false
        property string version: ""
        property bool forceUpdate: false
        property string releaseNotes: ""
        property int checks: 0
        property int opens: 0
        function checkForUpdates() { checks += 1 }
        function openUpdatePage() { opens += 1 }
    }

    Component {
        id: stateComponent
        FakeState {}
    }

    Component {
        id: wrapperComponent
        AppUpdateWrapper {
            anchors.fill: parent
            Rectangle {
                objectName: "page"
                anchors.fill: parent
                color: "#202020"
            }
        }
    }

    function makeWrapper(props) {
        const state = createTemporaryObject(stateComponent, testCase, props || {})
        const wrapper = createTemporaryObject(wrapperComponent, testCase, {versionState: state})
        verify(wrapper !== null)
        return {state: state, wrapper: wrapper, dialog: wrapper.dialog}
    }

    function publish(state, version, force, notes) {
        state.version = version
        state.forceUpdate = force
        state.releaseNotes = notes
        state.updateAvailable = true
    }

    function child(dialog, name) {
        const item = findChild(dialog.contentItem, name)
        verify(item !== null, name)
        return item
    }

    function test_own_check_without_configuration_shows_nothing() {
        const wrapper = createTemporaryObject(wrapperComponent, testCase)
        verify(wrapper !== null)
        verify(wrapper.versionState !== null)
        tryVerify(function() { return !wrapper.versionState.checking })
        verify(!wrapper.versionState.updateAvailable)
        verify(!wrapper.dialog.visible)
    }

    function test_checks_once_and_shows_nothing_without_update() {
        const s = makeWrapper()
        compare(s.state.checks, 1)
        // Only to see that no dialog opens.
        wait(50)
        verify(!s.dialog.visible)
    }

    function test_optional_update() {
        const s = makeWrapper()
        publish(s.state, "1.10.0", false, "")
        tryVerify(function() { return s.dialog.opened })
        compare(child(s.dialog, "updateTitle").text, "New Update Available")
        compare(child(s.dialog, "updateVersion").text, "Version 1.10.0 is ready")
        compare(child(s.dialog, "updateNotes").text,
                "A new version of Zentaphor is available with performance improvements and bug fixes.")
        compare(child(s.dialog, "updateNotes").textFormat, Text.PlainText)
        const later = child(s.dialog, "laterButton")
        const updateNow = child(s.dialog, "updateNowButton")
        verify(later.visible)
        fuzzyCompare(updateNow.width, 2 * later.width, 2)
        compare(child(s.dialog, "updateCard").Accessible.name, "Update Dialog")
    }

    function test_update_now_opens_website_and_stays_open() {
        const s = makeWrapper()
        publish(s.state, "2.0.0", false, "Faster.")
        tryVerify(function() { return s.dialog.opened })
        const updateNow = child(s.dialog, "updateNowButton")
        mouseClick(updateNow)
        compare(s.state.opens, 1)
        // Only to see that the dialog stays open.
        wait(50)
        verify(s.dialog.opened)
    }

    function test_later_closes() {
        const s = makeWrapper()
        publish(s.state, "2.0.0", false, "")
        tryVerify(function() { return s.dialog.opened })
        mouseClick(child(s.dialog, "laterButton"))
        tryVerify(function() { return !s.dialog.visible })
        compare(s.state.opens, 0)
    }

    function test_barrier_and_escape_dismiss_optional_update_data() {
        return [{tag: "barrier", escape: false}, {tag: "escape", escape: true}]
    }

    function test_barrier_and_escape_dismiss_optional_update(data) {
        const s = makeWrapper()
        publish(s.state, "2.0.0", false, "")
        tryVerify(function() { return s.dialog.opened })
        if (data.escape)
            keyClick(Qt.Key_Escape)
        else
            mouseClick(testCase, 10, 10)
        tryVerify(function() { return !s.dialog.visible })
    }

    function test_forced_update_cannot_be_dismissed() {
        const s = makeWrapper()
        publish(s.state, "3.0.0", true, "Security <b>fix</b>")
        tryVerify(function() { return s.dialog.opened })
        compare(child(s.dialog, "updateTitle").text, "Update Required")
        compare(child(s.dialog, "updateNotes").text, "Security <b>fix</b>")
        verify(!child(s.dialog, "laterButton").visible)
        const updateNow = child(s.dialog, "updateNowButton")
        fuzzyCompare(updateNow.width, s.dialog.availableWidth, 1)

        mouseClick(testCase, 10, 10)
        keyClick(Qt.Key_Escape)
        // Only to see that the dialog stays open.
        wait(100)
        verify(s.dialog.opened)
    }
}
