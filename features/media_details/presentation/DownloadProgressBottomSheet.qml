pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Zentaphor

// The running downloads of one title, each with its progress and a cancel button. It keeps no download state:
// the rows follow the application-wide downloads holder. It closes itself, once, when a downloads state arrives
// without any download of the title, and at once when it opens on a title that has none. Opened by
// TitleSheetOpener::openDownloadProgress.
AppBottomSheet {
    id: sheet
    objectName: "downloadProgressSheet"

    // Made by its opener with the title.
    required property TitleDownloadsFace face
    // Set when the sheet asked to close, so that it asks only once per opening.
    property bool closing: false

    onAboutToShow: closing = false
    onOpened: if (!face.downloading) closeOnce()

    function closeOnce() {
        if (closing || !opened && !visible)
            return
        closing = true
        close()
    }

    Connections {
        target: sheet.face
        function onTitleCleared() { sheet.closeOnce() }
    }

    topPadding: 0
    leftPadding: 0
    rightPadding: 0
    bottomPadding: 0
    height: Math.min(parent ? parent.height * 0.7 : 0, body.implicitHeight)
    cornerRadius: 24
    dimOpacity: 0.54
    slidesIn: false
    handleShown: sheet.face.downloading
    handleColor: Qt.alpha(AppTheme.outline, 0.5)

    // The popup's one child: it fills the popup, and its implicit size sizes it. Its top leaves room for the
    // handle.
    Column {
        anchors.fill: parent
        id: body
        visible: sheet.face.downloading
        topPadding: 30
        bottomPadding: 24
        spacing: 0

        Text {
            x: 20
            text: "Active Downloads"
            textFormat: Text.PlainText
            color: AppTheme.textPrimary
            font.pixelSize: 18
            font.bold: true
        }
        Item { width: 1; height: 16 }
        ListView {
            id: list
            objectName: "progressRows"
            x: 16
            width: sheet.width - 32
            height: Math.min(contentHeight, (sheet.parent ? sheet.parent.height * 0.7 : 600) - 90)
            spacing: 12
            interactive: contentHeight > height
            boundsBehavior: Flickable.DragAndOvershootBounds
            model: sheet.face.rows
            delegate: Rectangle {
                id: row
                objectName: "progressRow"
                required property string key
                required property string title
                required property real progress
                required property int percent
                required property string completedText
                width: list.width
                height: 96
                radius: 16
                color: AppTheme.surfaceElevated
                border.width: 1
                border.color: Qt.alpha(AppTheme.outline, 0.3)

                Text {
                    objectName: "rowTitle"
                    x: 16
                    y: 16
                    width: parent.width - 72
                    text: row.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: AppTheme.textPrimary
                    font.pixelSize: 15
                    font.bold: true
                }
                Rectangle {
                    objectName: "cancelButton"
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    y: 10
                    width: 32
                    height: 32
                    radius: 16
                    color: Qt.alpha("#FF6B6B", 0.1)
                    Text {
                        anchors.centerIn: parent
                        font.family: "Material Icons"
                        font.pixelSize: 18
                        color: "#FF6B6B"
                        text: "close"
                    }
                    AppTapHandler { onTapped: sheet.face.cancel(row.key) }
                }
                Text {
                    objectName: "progressText"
                    x: 16
                    y: 48
                    text: "Progress: " + row.percent + "%"
                    textFormat: Text.PlainText
                    color: AppTheme.textSecondary
                    font.pixelSize: 13
                }
                Text {
                    objectName: "completedText"
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    y: 48
                    text: row.completedText
                    textFormat: Text.PlainText
                    color: AppTheme.textSecondary
                    font.pixelSize: 13
                }
                ProgressBar {
                    id: bar
                    objectName: "progressBar"
                    x: 16
                    y: 74
                    width: parent.width - 32
                    height: 6
                    from: 0
                    to: 1
                    value: row.progress
                    indeterminate: row.progress <= 0
                    background: Rectangle { radius: 3; color: AppTheme.surfaceContainer }
                    contentItem: Item {
                        clip: true
                        Rectangle {
                            visible: !bar.indeterminate
                            width: parent.width * row.progress
                            height: parent.height
                            radius: 3
                            color: AppTheme.primary
                        }
                        Rectangle {
                            visible: bar.indeterminate
                            width: parent.width * 0.3
                            height: parent.height
                            radius: 3
                            color: AppTheme.primary
                            NumberAnimation on x {
                                running: bar.indeterminate && bar.visible && sheet.visible
                                loops: Animation.Infinite
                                from: -bar.availableWidth * 0.3
                                to: bar.availableWidth
                                duration: 1200
                            }
                        }
                    }
                }
            }
        }
    }
}
