import QtQuick
import Zentaphor

// What follows a listing grid's rows: the next page's spinner, or in place of the rows the empty view or the
// error view with Retry.
Item {
    id: footer

    // The grid attaches itself once it has made the footer: null before that.
    readonly property ListingGrid grid: GridView.view as ListingGrid

    width: footer.grid ? footer.grid.width : 0
    height: footer.grid ? footer.grid.footerSpace : 0

    CircularIndicatorLoading {
        objectName: "loadingMoreIndicator"
        anchors.centerIn: parent
        width: 32
        height: 32
        visible: footer.grid !== null && footer.grid.loadingMore
    }

    Column {
        objectName: "emptyView"
        anchors.centerIn: parent
        width: parent.width - 32
        spacing: 12
        visible: footer.grid !== null && footer.grid.showsEmpty

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            font.family: "Material Icons"
            font.pixelSize: footer.grid ? footer.grid.metrics.emptyIconSize : 1
            color: Qt.alpha(AppTheme.textSecondary, 0.3)
            text: footer.grid ? footer.grid.emptyIcon : ""
        }
        Text {
            objectName: "emptyText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: AppTheme.textSecondary
            font.pixelSize: footer.grid ? footer.grid.metrics.emptyTextSize : 1
            font.weight: footer.grid ? footer.grid.metrics.emptyTextWeight : Font.Normal
            textFormat: Text.PlainText
            text: "No titles available in " + (footer.grid ? footer.grid.title : "")
        }
    }

    Column {
        objectName: "errorView"
        anchors.centerIn: parent
        width: parent.width - 32
        spacing: 12
        visible: footer.grid !== null && footer.grid.showsError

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
            font.pixelSize: footer.grid ? footer.grid.metrics.errorTextSize : 1
            textFormat: Text.PlainText
            text: footer.grid ? footer.grid.errorMessage : ""
        }
        FilledButton {
            objectName: "retryButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Retry"
            onClicked: if (footer.grid) footer.grid.retry()
        }
    }
}
