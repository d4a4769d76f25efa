import QtQuick
import QtQuick.Shapes

// The player controls' icons, drawn as paths on a 24 x 24 grid: play, pause, replay10, forward10, rewind,
// fastforward, skipnext, fullscreen, aspect, settings, tune, back, volume_muted, volume_low, volume_high,
// check, chevron, server, source, hd, audio, subtitles, speed.
Item {
    id: glyph
    property string name: "play"
    property color color: "white"
    property real size: 24
    implicitWidth: size
    implicitHeight: size
    width: size
    height: size

    readonly property var paths: ({
        "play": "M8 5 L19 12 L8 19 Z",
        "pause": "M6 5 H10 V19 H6 Z M14 5 H18 V19 H14 Z",
        "rewind": "M11 6 V18 L2.5 12 Z M21 6 V18 L12.5 12 Z",
        "fastforward": "M3 6 L11.5 12 L3 18 Z M13 6 L21.5 12 L13 18 Z",
        "replay10": "M12 5 V1 L7 6 L12 11 V7 A6 6 0 1 1 6 13 H4 A8 8 0 1 0 12 5 Z",
        "forward10": "M12 5 V1 L17 6 L12 11 V7 A6 6 0 1 0 18 13 H20 A8 8 0 1 1 12 5 Z",
        "skipnext": "M6 6 L14.5 12 L6 18 Z M16 6 H18 V18 H16 Z",
        "fullscreen": "M5 5 H10 V7 H7 V10 H5 Z M14 5 H19 V10 H17 V7 H14 Z M5 14 H7 V17 H10 V19 H5 Z M17 14 H19 V19 H14 V17 H17 Z",
        "aspect": "M3 6 H21 V18 H3 Z M5 8 V16 H19 V8 Z M6 9 H10 V10.5 H7.5 V12 H6 Z M18 15 H14 V13.5 H16.5 V12 H18 Z",
        "settings": "M10.5 2 H13.5 L14 5 L16.5 6.2 L19 4.5 L21 6.8 L19.3 9.2 L20 12 L22 13 V15.5 L19.6 16.2 L18.4 18.6 L19.5 21 L17 22.5 L15 20.6 L12 21.2 L10.8 24 H9 L8.6 21 L6 19.6 L3.6 21 L1.8 18.8 L3.6 16.6 L3 14 L0.6 13 V10.6 L3.2 10 L4.2 7.4 L2.8 5 L5 3 L7.4 4.8 L10 3.8 Z M12 9 A4 4 0 1 0 12.01 9 Z",
        "tune": "M3 6 H13 V8 H3 Z M17 6 H21 V8 H17 Z M13 4 H15 V10 H13 Z M3 16 H7 V18 H3 Z M11 16 H21 V18 H11 Z M7 14 H9 V20 H7 Z",
        "back": "M20 11 H7.8 L13.4 5.4 L12 4 L4 12 L12 20 L13.4 18.6 L7.8 13 H20 Z",
        "volume_muted": "M3 9 H7 L12 4 V20 L7 15 H3 Z M15 9.4 L16.4 8 L18.5 10.1 L20.6 8 L22 9.4 L19.9 11.5 L22 13.6 L20.6 15 L18.5 12.9 L16.4 15 L15 13.6 L17.1 11.5 Z",
        "volume_low": "M3 9 H7 L12 4 V20 L7 15 H3 Z M14 8 A5 5 0 0 1 14 16 V14 A3 3 0 0 0 14 10 Z",
        "volume_high": "M3 9 H7 L12 4 V20 L7 15 H3 Z M14 8 A5 5 0 0 1 14 16 V14 A3 3 0 0 0 14 10 Z M14 3.5 A9 9 0 0 1 14 20.5 V18.5 A7 7 0 0 0 14 5.5 Z",
        "check": "M9 16.2 L4.8 12 L3.4 13.4 L9 19 L21 7 L19.6 5.6 Z",
        "chevron": "M9 6 L10.4 4.6 L17.8 12 L10.4 19.4 L9 18 L15 12 Z",
        "server": "M3 3 H21 V9 H3 Z M3 11 H21 V17 H3 Z M5 5 V7 H7 V5 Z M5 13 V15 H7 V13 Z M3 19 H21 V21 H3 Z",
        "source": "M12 2 A10 10 0 1 0 12.01 2 Z M12 4 A8 8 0 1 1 11.99 4 Z M10 8 L16 12 L10 16 Z",
        "hd": "M3 5 H21 V19 H3 Z M5 7 V17 H19 V7 Z M6.5 9 H8 V11.3 H10 V9 H11.5 V15 H10 V12.7 H8 V15 H6.5 Z M13 9 H16 A1.5 1.5 0 0 1 17.5 10.5 V13.5 A1.5 1.5 0 0 1 16 15 H13 Z M14.5 10.5 V13.5 H16 V10.5 Z",
        "audio": "M12 3 V13.6 A4 4 0 1 0 14 17 V7 H18 V3 Z",
        "subtitles": "M2 4 H22 V20 H2 Z M4 6 V18 H20 V6 Z M6 10 H10 V12 H6 Z M12 10 H18 V12 H12 Z M6 14 H14 V16 H6 Z M16 14 H18 V16 H16 Z",
        "speed": "M12 4 A10 10 0 0 0 3.4 19 H20.6 A10 10 0 0 0 12 4 Z M12 6 A8 8 0 0 1 19.4 17 H4.6 A8 8 0 0 1 12 6 Z M11 15.5 L16.5 9 L17.5 10 L13 16.5 Z"
    })

    Shape {
        scale: glyph.size / 24
        transformOrigin: Item.TopLeft
        width: 24
        height: 24
        antialiasing: true
        ShapePath {
            fillColor: glyph.color
            strokeColor: "transparent"
            fillRule: ShapePath.OddEvenFill
            PathSvg { path: glyph.paths[glyph.name] || "" }
        }
    }
}
