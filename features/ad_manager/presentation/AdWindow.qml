import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtWebEngine

// One advertisement page in a top-level window of its own. Scripts and page storage are on; downloads are refused
// (AdProfile). The view's answers to its page's requests (dialogs, choosers, menus, permissions, popups, console,
// navigations to anything but web addresses) are the guard AdWindowOpener gives it before the page address.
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
        }
    }

    Shortcut {
        sequence: "Escape"
        onActivated: window.close()
    }
}
