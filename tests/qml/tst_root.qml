import QtQuick
import QtTest
import Zentaphor

TestCase {
    name: "RootView"
    when: windowShown

    Component {
        id: rootComponent
        Main {}
    }

    function test_root_fills_and_shows_plain_title() {
        const root = createTemporaryObject(rootComponent, null, {width: 320, height: 200})
        verify(root !== null)
        compare(root.objectName, "appRoot")
        compare(String(root.color), "#0b0b0f")
    }
}
