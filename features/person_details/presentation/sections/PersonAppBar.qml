import QtQuick
import QtQuick.Controls
import Zentaphor

// The pinned bar of the person page: a round back button and the title.
Rectangle {
    id: bar

    required property PersonMetrics metrics
    property string title

    width: parent ? parent.width : 0
    height: metrics.barHeight
    color: AppTheme.background
    z: 2

    RoundButton {
        id: back
        objectName: "backButton"
        x: bar.metrics.backX
        anchors.verticalCenter: parent.verticalCenter
        width: bar.metrics.backSize
        height: bar.metrics.backSize
        font.family: "Material Icons"
        font.pixelSize: 20
        text: "arrow_back"
        palette.buttonText: AppTheme.textPrimary
        background: Rectangle {
            radius: width / 2
            color: back.down || (bar.metrics.hoverable && back.hovered) ? AppTheme.surfaceContainer
                                                                        : AppTheme.surfaceElevated
        }
        HoverHandler {
            enabled: bar.metrics.hoverable
            cursorShape: Qt.PointingHandCursor
        }
        onClicked: AppRouter.pop()
    }
    Text {
        objectName: "appBarTitle"
        x: bar.metrics.barTitleX
        width: bar.width - bar.metrics.barTitleX - 16
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: AppTheme.textPrimary
        font.pixelSize: bar.metrics.barTitleSize
        font.weight: Font.Bold
        text: bar.title
    }
}
