import QtQuick
import QtWebEngine

// The web player's own browsing storage, persistent and apart from the advertisement window's. Downloads are
// refused; the request interceptor is installed from C++ (WebPlayerPage).
WebEngineProfile {
    objectName: "webPlayerProfile"
    storageName: "webplayer"
    offTheRecord: false
    httpCacheType: WebEngineProfile.DiskHttpCache
    persistentCookiesPolicy: WebEngineProfile.AllowPersistentCookies

    onDownloadRequested: function(download) {
        download.cancel()
    }
}
