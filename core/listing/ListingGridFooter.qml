import QtQuick
import Zentaphor

// What follows a listing's grid: the next page's spinner, or in place of the grid the empty view or the error
// view with Retry. The owner sizes it.
Item {
    id: footer

    property ListingMetrics metrics
    property string title
    property string emptyIcon
    property bool loadingMore
    property bool showsEmpty
    property bool showsError
    property string errorMessage

    signal retry()

    CircularIndicatorLoading {
        objectName: "loadingMoreIndicator"
        anchors.centerIn: parent
        width: 32
        height: 32
        visible: footer.loadingMore
    }

    Column {
        objectName: "emptyView"
        anchors.centerIn: parent
        width: parent.width - 32
        spacing: 12
        visible: footer.showsEmpty

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            font.family: "Material Icons"
            font.pixelSize: footer.metrics.emptyIconSize
            color: Qt.alpha(AppTheme.textSecondary, 0.3)
            text: footer.emptyIcon
        }
        Text {
            objectName: "emptyText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: AppTheme.textSecondary
            font.pixelSize: footer.metrics.emptyTextSize
            font.weight: footer.metrics.emptyTextWeight
            textFormat: Text.PlainText
            text: "No titles available in " + footer.title
        }
    }

    Column {
        objectName: "errorView"
        anchors.centerIn: parent
        width: parent.width - 32
        spacing: 12
        visible: footer.showsError

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            font.family: "Material Icons"
            font.pixelSize: 48
            color: "#FF8A80"
            text: "error_outline"
        }
        Text {
            objectName: "errorText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: AppTheme.textPrimary
            font.pixelSize: footer.metrics.errorTextSize
            textFormat: Text.PlainText
            text: footer.errorMessage
        }
        FilledButton {
            objectName: "retryButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Retry"
            onClicked: footer.retry()
        }
    }
}
