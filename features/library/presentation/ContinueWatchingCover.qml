import QtQuick
import Zentaphor

// A history title to resume: the backdrop (else the poster) under a gradient, a play mark, the title with its
// label and the progress bar. The desktop and television cards and the mobile cover.
Rectangle {
    id: card
    property var row: ({})
    property string label
    // Mobile cover: the play button sits at the bottom right and the fallback has no icon.
    property bool cover: false
    property bool highlighted: false
    property real highlightWidth: 2
    property color highlightColor: AppTheme.primary
    signal activated()

    radius: cover ? 20 : 14
    color: AppTheme.surfaceElevated
    clip: true
    border.width: highlighted ? highlightWidth : 1
    border.color: highlighted ? highlightColor
                              : Qt.rgba(AppTheme.outline.r, AppTheme.outline.g, AppTheme.outline.b, 0.3)

    RoundedNetworkImage {
        objectName: "coverPicture"
        anchors.fill: parent
        anchors.margins: 1
        url: (card.row || {}).backdropUrl || (card.row || {}).posterUrl || ""
        fallbackIcon: card.cover ? "" : "movie"
        fallbackIconSize: 36
        decodeWidth: 680
    }
    Rectangle {
        anchors.fill: parent
        anchors.margins: 1
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: card.cover ? 0 : 0.3; color: "transparent" }
            GradientStop {
                position: 1
                color: Qt.rgba(AppTheme.background.r, AppTheme.background.g, AppTheme.background.b,
                               card.cover ? 0.8 : 0.95)
            }
        }
    }
    Rectangle {
        visible: !card.cover
        anchors.centerIn: parent
        width: 48
        height: 48
        radius: 24
        color: Qt.rgba(0, 0, 0, 0.45)
        border.width: 1.5
        border.color: Qt.rgba(1, 1, 1, 0.8)
        Text {
            anchors.centerIn: parent
            font.family: "Material Icons"
            font.pixelSize: 30
            color: "white"
            text: "play_arrow"
        }
    }
    Item {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: progressTrack.top
        anchors.margins: 14
        anchors.bottomMargin: 10
        height: card.cover ? 48 : 22
        Column {
            anchors.left: parent.left
            anchors.right: playButton.visible ? playButton.left : parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Row {
                width: parent.width
                spacing: 8
                Text {
                    objectName: "coverTitle"
                    width: parent.width - (card.cover ? 0 : coverLabelInline.implicitWidth + 8)
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: card.cover ? 18 : 15
                    font.weight: Font.Bold
                    text: LibraryLabels.titleOrUntitled((card.row || {}).title || "")
                }
                Text {
                    id: coverLabelInline
                    objectName: card.cover ? "" : "coverLabel"
                    visible: !card.cover
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.75)
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    text: card.label
                }
            }
            Text {
                objectName: card.cover ? "coverLabel" : ""
                visible: card.cover
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.75)
                font.pixelSize: 13
                text: card.label
            }
        }
        Rectangle {
            id: playButton
            visible: card.cover
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 46
            height: 46
            radius: 23
            color: AppTheme.primary
            Text {
                anchors.centerIn: parent
                font.family: "Material Icons"
                font.pixelSize: 28
                color: AppTheme.onPrimary
                text: "play_arrow"
            }
        }
    }
    Rectangle {
        id: progressTrack
        objectName: "coverProgress"
        readonly property real fraction: Math.max(0, Math.min(1, (card.row || {}).progress || 0))
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: card.cover ? 14 : 1
        anchors.rightMargin: card.cover ? 14 : 1
        anchors.bottomMargin: card.cover ? 12 : 1
        height: 3
        color: Qt.rgba(1, 1, 1, 0.2)
        Rectangle {
            width: parent.width * progressTrack.fraction
            height: parent.height
            color: AppTheme.primary
        }
    }
}
