import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtWebEngine

// One advertisement page in a top-level window of its own. Scripts and page storage are on; permission
// requests, popups and downloads are refused; the page and its frames may navigate only to web addresses.
Window {
    id: window
    objectName: "adWindow"

    property url pageUrl
    required property WebEngineProfile adProfile

    width: 1024
    height: 720
    minimumWidth: 360
    minimumHeight: 300
    title: web.title.length > 0 ? web.title : "Zentaphor"
    color: "#101014"

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 44
            color: "#1b1b22"

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 6
                spacing: 8

                Label {
                    Layout.fillWidth: true
                    text: web.title.length > 0 ? web.title : String(web.url)
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: "#e8e8ee"
                }
                Button {
                    objectName: "closeButton"
                    text: qsTr("Close")
                    onClicked: window.close()
                }
            }
        }

        WebEngineView {
            id: web
            objectName: "webView"
            Layout.fillWidth: true
            Layout.fillHeight: true
            profile: window.adProfile
            url: window.pageUrl
            settings.javascriptEnabled: true
            settings.localStorageEnabled: true
            settings.javascriptCanOpenWindows: false

            // Left unanswered, a popup request is denied.
            onNewWindowRequested: function(request) {}
            onFeaturePermissionRequested: function(securityOrigin, feature) {
                grantFeaturePermission(securityOrigin, feature, false)
            }
            onRegisterProtocolHandlerRequested: function(request) {
                request.reject()
            }
            onFileSystemAccessRequested: function(request) {
                request.reject()
            }
            // No page starts a desktop program, with or without a click.
            settings.unknownUrlSchemePolicy: WebEngineSettings.DisallowUnknownUrlSchemes
            onNavigationRequested: function(request) {
                // In any frame, any other scheme would be handed to whatever desktop program claims it.
                const scheme = String(request.url).split(":")[0].toLowerCase()
                if (scheme !== "http" && scheme !== "https")
                    request.reject()
            }
        }
    }

    Shortcut {
        sequence: "Escape"
        onActivated: window.close()
    }
}
