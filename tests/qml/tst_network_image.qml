import QtQuick
import QtTest
import Zentaphor

TestCase {
    name: "NetworkImage"
    when: windowShown

    Component {
        id: imageComponent
        NetworkImage {
            width: 120
            height: 180
            errorView: Rectangle { objectName: "fallback"; color: "gray" }
        }
    }

    function fallbackShown(view) {
        const loader = findChild(view, "errorViewLoader")
        return loader !== null && loader.item !== null
    }

    function test_empty_address_shows_the_fallback_at_once() {
        const view = createTemporaryObject(imageComponent, this, {url: ""})
        verify(view !== null)
        compare(view.status, Image.Error)
        verify(fallbackShown(view))
    }

    function test_address_that_is_not_http_fails_to_the_fallback() {
        const view = createTemporaryObject(imageComponent, this, {url: "file:///etc/hostname"})
        verify(view !== null)
        tryCompare(view, "status", Image.Error)
        verify(fallbackShown(view))
    }

    function test_source_is_a_provider_address() {
        compare(NetworkImages.source(""), "")
        verify(NetworkImages.source("https://img.test/p.png").startsWith("image://netimage/"))
    }
}
