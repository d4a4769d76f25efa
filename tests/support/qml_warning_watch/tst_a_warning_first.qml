import QtQuick
import QtTest

// The QML warning watch's own fixture: its test passes, but one of the module's files warns while it runs. Every
// Qt Quick test program runs over this file alone, as its first file, and must fail.
TestCase {
    name: "WarningFirst"

    function test_a_view_made_without_its_face() {
        const component = Qt.createComponent("qrc:/qt/qml/Zentaphor/features/library/presentation/PlaylistFolderView.qml")
        compare(component.status, Component.Ready, component.errorString())
        // "Required property face was not initialized", told in the view's own file.
        verify(component.createObject(null) === null)
    }
}
