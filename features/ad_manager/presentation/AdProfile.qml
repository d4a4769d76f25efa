import QtQuick
import QtWebEngine

// The advertisement pages' own browsing storage, kept apart from every other web view's. Downloads are refused.
WebEngineProfile {
    objectName: "adProfile"
    storageName: "ads"
    offTheRecord: false

    onDownloadRequested: function(download) {
        download.cancel()
    }
}
