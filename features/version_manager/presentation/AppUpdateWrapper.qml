import QtQuick
import Zentaphor

// Sits around the navigator: runs the one update check of this start and invites the user to update when a
// newer version is published.
Item {
    id: wrapper

    // What the wrapper shows (the navigator).
    default property alias content: contentHolder.data

    // The check's state: the wrapper's own VersionFace unless one is given (with checking, updateAvailable,
    // version, forceUpdate, releaseNotes, checkForUpdates() and openUpdatePage()).
    property var versionState: null

    readonly property alias dialog: updateDialog

    Item {
        id: contentHolder
        anchors.fill: parent
    }

    UpdateDialog {
        id: updateDialog
        version: wrapper.versionState ? wrapper.versionState.version : ""
        forceUpdate: wrapper.versionState ? wrapper.versionState.forceUpdate : false
        releaseNotes: wrapper.versionState ? wrapper.versionState.releaseNotes : ""
        onUpdateRequested: {
            if (wrapper.versionState)
                wrapper.versionState.openUpdatePage()
        }
    }

    readonly property bool updateAvailable: versionState ? versionState.updateAvailable : false
    onUpdateAvailableChanged: showWhenAvailable()

    Component {
        id: ownState
        VersionFace {}
    }

    function showWhenAvailable() {
        // Nothing is shown before the wrapper is in a window.
        if (!versionState || !versionState.updateAvailable || !Window.window)
            return
        if (!updateDialog.opened)
            updateDialog.open()
    }

    Component.onCompleted: {
        if (!versionState)
            versionState = ownState.createObject(wrapper)
        versionState.checkForUpdates()
        showWhenAvailable()
    }
}
