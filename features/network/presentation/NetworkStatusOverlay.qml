import QtQuick
import Zentaphor

// Around every page: the desktop title bar (hidden in full screen), the page, and the connectivity pill over it.
Item {
    id: overlay
    objectName: "networkStatusOverlay"
    // The latest network state and the router's current path.
    property bool offline: false
    property string routePath: "/"
    property real bottomInset: 0
    property bool titleBarEnabled: true
    default property alias content: child.data
    readonly property alias notice: notice
    readonly property alias fullScreen: watcher.fullScreen

    onOfflineChanged: notice.networkStateChanged(offline)

    NetworkNotice {
        id: notice
        routePath: overlay.routePath
    }
    WindowWatcher { id: watcher }

    // No ground of its own: the application's lies under it, and every page and the title bar paint theirs.

    // The page area clips, so nothing that scrolls in it paints over the title bar above it.
    Item {
        id: child
        objectName: "networkOverlayChild"
        anchors.top: titleBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
    }

    CustomDesktopTitleBar {
        id: titleBar
        visible: overlay.titleBarEnabled && !watcher.fullScreen
        width: parent.width
        height: visible ? 40 : 0
    }

    Rectangle {
        id: pill
        objectName: "networkPill"
        readonly property bool offlineLook: notice.offline
        anchors.horizontalCenter: parent.horizontalCenter
        y: overlay.height - height - notice.bottomOffset(overlay.bottomInset)
        Behavior on y { NumberAnimation { duration: 300; easing.type: Easing.OutCubic } }
        width: pillRow.implicitWidth + 36
        height: 44
        radius: 30
        opacity: notice.pillVisible ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 300 } }
        color: offlineLook
            ? Qt.rgba(AppTheme.surfaceContainer.r, AppTheme.surfaceContainer.g, AppTheme.surfaceContainer.b, 0.95)
            : Qt.rgba(AppTheme.primaryForeground.r, AppTheme.primaryForeground.g, AppTheme.primaryForeground.b, 0.95)
        border.width: 1
        border.color: offlineLook
            ? Qt.rgba(AppTheme.outline.r, AppTheme.outline.g, AppTheme.outline.b, 0.5)
            : Qt.rgba(AppTheme.primaryForeground.r, AppTheme.primaryForeground.g, AppTheme.primaryForeground.b, 0.5)

        Rectangle {
            // soft shadow
            z: -1
            anchors.fill: parent
            anchors.topMargin: 4
            anchors.bottomMargin: -4
            radius: parent.radius
            color: Qt.rgba(0, 0, 0, 0.25)
        }

        Row {
            id: pillRow
            anchors.centerIn: parent
            spacing: 8
            Text {
                text: pill.offlineLook ? "wifi_off" : "wifi"
                font.family: "Material Icons"
                font.pixelSize: 18
                color: pill.offlineLook ? AppTheme.textPrimary : "white"
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                objectName: "networkPillText"
                text: notice.text
                textFormat: Text.PlainText
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: pill.offlineLook ? AppTheme.textPrimary : "white"
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
