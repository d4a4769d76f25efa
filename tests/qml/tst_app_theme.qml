import QtQuick
import QtTest
import Zentaphor

// Views bound to the palette follow every update.
TestCase {
    id: testCase
    name: "AppTheme"
    when: windowShown

    Component {
        id: pageComponent
        Rectangle {
            property alias label: label
            width: 200
            height: 100
            color: AppTheme.background
            Text {
                id: label
                color: AppTheme.primaryForeground
                font.pixelSize: AppTheme.theme.text.titleLarge.size
                text: "Title"
            }
        }
    }

    function cleanup() {
        AppTheme.updateThemeColors(true, "#FF5A26")
    }

    function test_bindings_repaint_on_update() {
        const page = createTemporaryObject(pageComponent, testCase)
        verify(page !== null)
        AppTheme.updateThemeColors(false, "#FFC107")
        compare(String(page.color), "#f2f4f3")
        compare(String(page.label.color), "#b28600")
        compare(page.label.font.pixelSize, 21)
        verify(!AppTheme.dark)

        AppTheme.updateThemeColors(true, "#9C27B0")
        compare(String(page.color), "#040705")
        compare(String(page.label.color), "#ce6ddf")
        verify(AppTheme.dark)
    }
}
