import QtQuick
import Zentaphor

// What every watch history layout shares: the status, whether the history is empty or can be cleared, and
// opening a title. "Clear All" asks the page for its confirmation through `clearRequested`.
Item {
    id: view

    required property LibraryFace face
    readonly property int status: face ? face.status : LoadStatus.Initial
    readonly property int total: face ? face.history.count : 0
    readonly property bool loaded: status === LoadStatus.Loaded
    readonly property bool clearShown: loaded && total > 0
    readonly property bool historyEmpty: loaded && total === 0

    signal clearRequested()

    function openTitle(id) {
        const item = view.face.media(id)
        if (item !== undefined)
            Routes.openTitle(item)
    }
}
