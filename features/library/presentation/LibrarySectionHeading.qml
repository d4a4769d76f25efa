import QtQuick
import QtQuick.Controls
import Zentaphor

// A section heading with an optional "See All" text button or add button on the right.
Item {
    id: heading
    property alias text: title.text
    property bool seeAllShown: false
    property bool addShown: false
    property int fontSize: 20
    signal seeAll()
    signal add()
    width: parent ? parent.width : 0
    height: 40

    Text {
        id: title
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.PlainText
        color: AppTheme.textPrimary
        font.pixelSize: heading.fontSize
        font.weight: Font.Bold
    }
    AbstractButton {
        id: seeAllButton
        objectName: heading.seeAllShown ? "seeAll" : ""
        visible: heading.seeAllShown
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: seeAllButton.implicitContentWidth + 16
        implicitHeight: 32
        contentItem: Text {
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            textFormat: Text.PlainText
            color: AppTheme.primary
            font.pixelSize: 14
            font.weight: Font.DemiBold
            text: "See All"
        }
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        onClicked: heading.seeAll()
    }
    LibraryIconButton {
        objectName: heading.addShown ? "createPlaylist" : ""
        visible: heading.addShown
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        glyph: "add_circle_outline"
        glyphSize: 24
        glyphColor: AppTheme.primary
        tip: "Create Playlist"
        onClicked: heading.add()
    }
}
