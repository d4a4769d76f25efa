import QtQuick
import QtTest
import Zentaphor
import ZentaphorTest

// A NetworkImage over the loopback image server: a picture arrives and shows its pixels; a missing one and an
// address that is not http(s) show the fallback, the latter without any request.
TestCase {
    id: testCase
    name: "NetworkImage"
    when: windowShown
    width: 400
    height: 400
    visible: true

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

    function near(a, b) {
        return Math.abs(a.r - b.r) < 0.03 && Math.abs(a.g - b.g) < 0.03 && Math.abs(a.b - b.b) < 0.03
    }

    function test_picture_arrives_and_shows_its_colour() {
        const path = "/t/p/w342/fx_p_5003.png"
        const before = ImageFake.requestsTo(path)
        const view = createTemporaryObject(imageComponent, testCase, {url: ImageFake.url(path)})
        verify(view !== null)
        tryCompare(view, "status", Image.Ready, 10000)
        verify(!fallbackShown(view))
        compare(ImageFake.requestsTo(path), before + 1)
        // The upper left of the picture, once faded in, has the server's colour for this path.
        const expected = ImageFake.colourOf(path)
        tryVerify(() => near(grabImage(view).pixel(10, 10), expected), 3000,
                  "pixel " + grabImage(view).pixel(10, 10) + " is not " + expected)
    }

    function test_missing_picture_shows_the_fallback() {
        const fetches = ImageFake.fetchCount()
        ImageFake.expectWarning("The picture could not be loaded.")
        const view = createTemporaryObject(imageComponent, testCase, {url: ImageFake.missingUrl()})
        tryCompare(view, "status", Image.Error, 10000)
        verify(fallbackShown(view))
        compare(ImageFake.fetchCount(), fetches + 1)
    }

    function test_refused_addresses_show_the_fallback_without_a_request_data() {
        return [
            {tag: "empty", url: ""},
            {tag: "file", url: "file:///etc/hostname"},
            {tag: "data", url: "data:image/png;base64,iVBORw0KGgo="},
            {tag: "no host", url: "https:///t/p/w500/fx_p_5001.png"},
        ]
    }

    function test_refused_addresses_show_the_fallback_without_a_request(data) {
        const fetches = ImageFake.fetchCount()
        const requests = ImageFake.requestCount()
        const view = createTemporaryObject(imageComponent, testCase, {url: data.url})
        verify(view !== null)
        tryCompare(view, "status", Image.Error)
        verify(fallbackShown(view))
        // Only to see that no fetch follows.
        wait(100)
        compare(ImageFake.fetchCount(), fetches)
        compare(ImageFake.requestCount(), requests)
    }

    function test_source_is_a_provider_address() {
        compare(NetworkImages.source(""), "")
        verify(NetworkImages.source("https://img.test/p.png").startsWith("image://netimage/"))
    }
}
