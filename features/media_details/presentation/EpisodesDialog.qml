pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Zentaphor

// The episode chooser of a series in a view wider than 900 and on a television: a centred dialog with D-pad
// focus, its first season chip focused on opening. Opened by TitleSheetOpener::openEpisodes, which asks the
// page's holder for the season it opens on. Choosing an episode closes first and then tells the face.
Popup {
    id: dialog
    objectName: "episodesDialog"

    // Made by its opener with the series and the season.
    required property EpisodesFace face

    onOpened: content.focusFirstChip()

    modal: true
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: 850
    height: 600
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 2 : 0
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.54) }
    enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 } }
    exit: Transition { NumberAnimation { property: "opacity"; to: 0; duration: 200 } }
    background: Item {}

    TvEpisodesDialogContent {
        id: content
        anchors.fill: parent
        face: dialog.face
        onCloseRequested: dialog.close()
        onEpisodeChosen: (season, episode) => dialog.face.choose(season, episode)
    }
}
