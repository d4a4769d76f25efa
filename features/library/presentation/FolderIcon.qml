import QtQuick
import Zentaphor

// A folder's icon from its icon name; any name outside the six known ones shows the folder.
Text {
    id: icon
    property string iconName: "folder_rounded"
    readonly property string glyph: LibraryLabels.folderGlyph(iconName)
    font.family: "Material Icons"
    font.pixelSize: 24
    textFormat: Text.PlainText
    text: glyph
}
