pragma ComponentBehavior: Bound

import QtQuick
import Qt5Compat.GraphicalEffects

// The blurred copy of `backdrop` under `area` (an item at the same place as this one), with rounded corners when
// `radius` is set. The copy is taken when the blur is made and again at each refresh().
Item {
    id: blur
    objectName: "glassBlur"

    property Item backdrop: null
    property Item area: null
    property real radius: 0
    property real blurRadius: 30

    function refresh() {
        behind.scheduleUpdate()
    }

    ShaderEffectSource {
        id: behind
        anchors.fill: parent
        visible: false
        sourceItem: blur.backdrop
        live: false
        recursive: false
        sourceRect: blur.backdrop && blur.area
            ? blur.area.mapToItem(blur.backdrop, 0, 0, blur.width, blur.height)
            : Qt.rect(0, 0, 0, 0)
    }

    FastBlur {
        anchors.fill: parent
        source: behind
        radius: blur.blurRadius * 2
        layer.enabled: blur.radius > 0
        layer.effect: OpacityMask {
            maskSource: Rectangle { width: blur.width; height: blur.height; radius: blur.radius }
        }
    }
}
