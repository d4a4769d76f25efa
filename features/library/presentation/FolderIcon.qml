import QtQuick

// A folder's icon from its icon name; any name outside the six known ones shows the folder.
Text {
    id: icon
    property string iconName: "folder_rounded"
    readonly property var glyphs: ({
        "folder_rounded": "folder",
        "local_activity": "local_activity",
        "rocket_launch": "rocket_launch",
        "flash_on": "flash_on",
        "favorite": "favorite",
        "bookmark": "bookmark"
    })
    readonly property string glyph: glyphs[iconName] ?? "folder"
    font.family: "Material Icons"
    font.pixelSize: 24
    textFormat: Text.PlainText
    text: glyph
}
