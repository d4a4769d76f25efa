import QtQuick
import Zentaphor

// What every library layout does with a title or a folder: resume it, open it, take it out, open, delete or
// create a folder, see the whole history. `host` is the page the source chooser and the sheet open over.
QtObject {
    id: actions

    required property LibraryFace face
    required property Item host

    // Resume: the source chooser with the title's own season and episode.
    function resume(id) {
        const item = actions.face.media(id)
        if (item === undefined)
            return
        ServerSelector.open(actions.host, item, item.seasonNumber, item.episodeNumber)
    }
    function openTitle(id) {
        const item = actions.face.media(id)
        if (item === undefined)
            return
        Routes.openTitle(item)
    }
    function removeItem(id) { actions.face.removeItem(id) }
    function openFolder(id) {
        const folder = actions.face.playlist(id)
        if (folder !== undefined)
            Routes.openFolder(folder)
    }
    function deleteFolder(id) { actions.face.deletePlaylist(id) }
    function createFolder() { CreatePlaylistBottomSheet.open(actions.host, true) }
    function seeAll() { Routes.openHistory() }
}
