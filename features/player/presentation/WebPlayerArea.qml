pragma ComponentBehavior: Bound

import QtQuick
import Zentaphor

// The chooser's web players: the placeholder while the list loads, nothing when it is empty, otherwise the
// heading and one row per player (scrolling when they do not fit; focused rows may grow beyond the list).
Column {
    id: area
    objectName: "webPlayerArea"

    required property ServerSelectorFace face
    property int rowSpacing: 10
    property real maximumListHeight: 260

    spacing: 12

    ShimmerSkeletonLoader {
        width: area.width
        visible: area.face.webPlayersLoading
    }

    Text {
        objectName: "webPlayersHeading"
        visible: !area.face.webPlayersLoading && area.face.webPlayers.count > 0
        text: "Alternative Web Players"
        textFormat: Text.PlainText
        font.pixelSize: 14
        font.weight: Font.DemiBold
        color: AppTheme.textSecondary
    }

    ListView {
        id: list
        objectName: "webPlayerList"
        visible: !area.face.webPlayersLoading && count > 0
        width: area.width
        height: Math.min(contentHeight, area.maximumListHeight)
        interactive: contentHeight > height
        clip: false
        spacing: area.rowSpacing
        model: area.face.webPlayers
        delegate: SourceChooserRow {
            required property int index
            required property var model
            objectName: "webPlayerRow_" + index
            width: list.width
            icon: "public"
            title: model.name
            badge: model.badge
            onChosen: area.face.chooseWebPlayer(index)
        }
    }
}
