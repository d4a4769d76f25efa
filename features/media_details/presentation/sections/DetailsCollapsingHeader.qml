import QtQuick
import Zentaphor

// The mobile page's collapsing header: the backdrop (else the poster; the movie icon while it fails) under its
// shade, `expanded` high at the top, taller (zooming) when pulled down; once `collapsed`, a solid bar with the
// title between back and the folders, download and share buttons.
Item {
    id: header

    required property MediaDetailsFace face
    property real expanded: 380
    property bool collapsed: false
    property bool downloadsEnabled: false
    property TitleDownloadsFace titleDownloads: null
    property MediaDetailsActions pageActions: null

    signal downloadTapped()

    clip: true

    Rectangle {
        anchors.fill: parent
        color: AppTheme.surfaceElevated
        Text {
            anchors.centerIn: parent
            font.family: "Material Icons"
            font.pixelSize: 48
            color: AppTheme.textSecondary
            text: "movie"
        }
    }
    NetworkImage {
        objectName: "backdrop"
        width: parent.width
        height: Math.max(header.expanded, parent.height)
        y: Math.min(0, parent.height - header.expanded) / 2
        url: header.face.pictureUrl
    }
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: Qt.alpha(AppTheme.background, 0.5) }
            GradientStop { position: 0.35; color: "transparent" }
            GradientStop { position: 0.75; color: Qt.alpha(AppTheme.background, 0.8) }
            GradientStop { position: 1.0; color: AppTheme.background }
        }
    }
    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
        opacity: header.collapsed ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }
    }

    Item {
        width: parent.width
        height: 56
        DetailCircularButton {
            objectName: "backButton"
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            icon: "arrow_back"
            onActivated: AppRouter.pop()
        }
        Text {
            objectName: "collapsedTitle"
            anchors.centerIn: parent
            width: parent.width - 200
            horizontalAlignment: Text.AlignHCenter
            text: header.face.shownTitle
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: AppTheme.textPrimary
            font.pixelSize: 17
            font.bold: true
            opacity: header.collapsed ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            DetailCircularButton {
                objectName: "foldersButton"
                icon: "folder_open"
                onActivated: header.pageActions.openFolders()
            }
            Item {
                objectName: "downloadButton"
                visible: header.downloadsEnabled
                width: 38
                height: 38
                DetailCircularButton {
                    anchors.fill: parent
                    icon: header.titleDownloads.downloading ? "cloud_download" : "download"
                    iconColor: header.titleDownloads.downloading ? AppTheme.primary : AppTheme.textPrimary
                    onActivated: header.downloadTapped()
                }
                TitleDownloadRing {
                    objectName: "downloadRing"
                    anchors.fill: parent
                    visible: header.titleDownloads.downloading
                    value: header.titleDownloads.averageProgress
                }
            }
            DetailCircularButton {
                objectName: "shareButton"
                icon: "share"
                onActivated: header.pageActions.share()
            }
        }
    }
}
