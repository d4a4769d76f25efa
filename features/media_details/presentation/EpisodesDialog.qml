pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Zentaphor

// The episode chooser of a series in a view wider than 900 and on a television: a centred dialog with D-pad
// focus, its first season chip focused on opening. Each opening asks the page's holder for `seasonNumber` of
// `seriesId`. Choosing an episode closes first and then calls episodeTapAction(season, episode).
Popup {
    id: dialog
    objectName: "episodesDialog"

    property MediaDetailsFace face
    property KeyedListModel seasons: null
    property string title
    property var seriesId
    property int seasonNumber: 1
    property var episodeTapAction: null

    onAboutToShow: if (face) face.selectSeason(seriesId, seasonNumber)
    onOpened: content.focusFirstChip()

    parent: Overlay.overlay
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
        title: dialog.title
        seasons: dialog.seasons
        showsEpisodes: dialog.face !== null && dialog.face.status === MediaDetailsFace.SeriesLoaded
        onChipChosen: number => {
            if (dialog.face && number !== dialog.face.selectedSeason)
                dialog.face.selectSeason(dialog.seriesId, number)
        }
        onCloseRequested: dialog.close()
        onEpisodeChosen: (season, episode) => {
            const tap = dialog.episodeTapAction
            dialog.close()
            if (typeof tap === "function")
                tap(season, episode)
        }
    }
}
