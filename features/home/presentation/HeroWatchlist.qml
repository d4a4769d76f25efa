import QtQuick
import Zentaphor

// Whether a hero page's title is in the watchlist: asked of the home face once, as soon as the page has the face
// and its title's id. The page flips `inWatchlist` at once when it sends a toggle, without waiting for the outcome.
QtObject {
    id: watchlist

    property HomeFace face: null
    // The title's id; undefined until the page has its title.
    property var mediaId: undefined
    property bool inWatchlist: false
    property bool asked: false

    function ask() {
        // Reading the id may run its binding, and with it a nested ask: the guard is read after it.
        const id = mediaId
        if (asked || !face || id === undefined)
            return
        asked = true
        face.checkWatchlist(id)
    }

    onFaceChanged: ask()
    onMediaIdChanged: ask()
    Component.onCompleted: ask()

    readonly property Connections answers: Connections {
        target: watchlist.face
        ignoreUnknownSignals: true
        function onWatchlistAnswered(mediaId, answer) {
            if (watchlist.mediaId !== undefined && Number(mediaId) === Number(watchlist.mediaId))
                watchlist.inWatchlist = answer
        }
    }
}
