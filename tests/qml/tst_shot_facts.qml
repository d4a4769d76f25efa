import QtQuick
import QtTest
import ZentaphorTest

// The screenshot checks themselves, on a small scene: a text passes only when its ink shows in the picture.
TestCase {
    id: testCase
    name: "ShotFacts"
    when: windowShown
    width: 420
    height: 160
    visible: true

    Component {
        id: sceneComponent
        Rectangle {
            id: scene
            property alias label: label
            property alias cover: cover
            width: 400
            height: 140
            color: "#121212"
            // Many colours whatever the text does, so that only the text's own check can fail.
            Rectangle {
                width: parent.width
                height: 12
                anchors.bottom: parent.bottom
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: "#1e88e5" }
                    GradientStop { position: 1; color: "#e53935" }
                }
            }
            Item {
                x: 37
                y: 29
                width: 300
                height: 60
                Text {
                    id: label
                    x: 11
                    y: 7
                    color: "#f0f0f0"
                    font.pixelSize: 22
                    text: "Ground truth"
                }
            }
            Rectangle {
                id: cover
                visible: false
                x: 30
                y: 20
                width: 330
                height: 80
                color: "#35506b"
            }
        }
    }

    function test_text_ink_data() {
        return [
            {tag: "drawn", shows: true},
            {tag: "half transparent", opacity: 0.6, shows: true},
            {tag: "dark on a light ground", ground: "#eeeeee", colour: "#202020", shows: true},
            {tag: "in the ground's colour", colour: "#121212", shows: false},
            {tag: "nearly the ground's colour", colour: "#1c1c24", shows: false},
            {tag: "transparent", colour: "transparent", shows: false},
            {tag: "nearly transparent", opacity: 0.08, shows: false},
            {tag: "covered", covered: true, shows: false},
            {tag: "covered in its own colour", covered: true, coverColour: "#f0f0f0", shows: false},
            // Seen through a sheet's dimming it still shows; through a nearly opaque one it does not.
            {tag: "under a half shade", covered: true, coverColour: "#80000000", shows: true},
            {tag: "under a nearly opaque shade", covered: true, coverColour: "#e6000000", shows: false},
        ]
    }
    function test_text_ink(data) {
        const scene = createTemporaryObject(sceneComponent, testCase)
        verify(scene)
        if (data.ground)
            scene.color = data.ground
        if (data.colour)
            scene.label.color = data.colour
        if (data.opacity)
            scene.label.opacity = data.opacity
        scene.cover.visible = data.covered === true
        if (data.coverColour)
            scene.cover.color = data.coverColour
        waitForRendering(scene)
        const shot = {image: undefined}
        verify(scene.grabToImage(result => { shot.image = result.image }))
        tryVerify(() => shot.image !== undefined, 5000, "the grab")
        // The item tree alone reads the text as shown in every case.
        compare(ShotFacts.missingTexts(scene, ["Ground truth"]), [])
        const fault = ShotFacts.faults(scene, shot.image, ["Ground truth"])
        if (data.shows) {
            compare(fault, "")
            compare(ShotFacts.textFaults(shot.image, scene.label, scene), "")
        } else {
            verify(fault.startsWith("\"Ground truth\" is not drawn: "), fault)
            verify(ShotFacts.textFaults(shot.image, scene.label, scene) !== "")
        }
    }
}
