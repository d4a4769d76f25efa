pragma ComponentBehavior: Bound
import QtQuick
import Zentaphor

// The watch history on a television: a panel with the focused title's details over a grid of posters; the
// layout loads the history when it is made.
WatchHistoryView {
    id: tv
    objectName: "_TvWatchHistoryScreen"
    // The title the information panel shows: the focused poster's, else the newest after each load.
    property var _focusedItem: null

    Component.onCompleted: {
        if (tv.face)
            tv.face.load()
    }
    Connections {
        target: tv.face
        function onStateChanged() {
            if (tv.face.status !== LoadStatus.Loaded)
                return
            // Every reload makes new records: the panel starts again from the newest title.
            tv._focusedItem = tv.face.history.count > 0 ? tv.face.latest() : null
        }
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: "#1b1d26" }
            GradientStop { position: 1; color: "#050507" }
        }
    }

    Item {
        id: header
        x: 48
        y: 32
        width: parent.width - 96
        height: 52
        Rectangle {
            id: back
            objectName: "tvBackButton"
            anchors.verticalCenter: parent.verticalCenter
            width: 44
            height: 44
            radius: 22
            color: DpadFocus.focused ? "white" : Qt.rgba(1, 1, 1, 0.1)
            DpadFocus.focusable: true
            DpadFocus.onSelected: AppRouter.pop()
            Text {
                anchors.centerIn: parent
                font.family: "Material Icons"
                font.pixelSize: 22
                color: back.DpadFocus.focused ? "black" : "white"
                text: "arrow_back"
            }
        }
        Text {
            anchors.left: back.right
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 28
            font.weight: Font.ExtraBold
            text: "Watch History"
        }
        Rectangle {
            id: clearChip
            objectName: "clearHistory"
            visible: tv.clearShown
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: chipRow.implicitWidth + 28
            height: 38
            radius: 19
            color: DpadFocus.focused ? "white" : Qt.rgba(1, 1, 1, 0.1)
            DpadFocus.focusable: visible
            DpadFocus.onSelected: tv.clearRequested()
            Row {
                id: chipRow
                anchors.centerIn: parent
                spacing: 6
                Text {
                    font.family: "Material Icons"
                    font.pixelSize: 18
                    color: clearChip.DpadFocus.focused ? "black" : "white"
                    text: "delete_sweep"
                }
                Text {
                    textFormat: Text.PlainText
                    color: clearChip.DpadFocus.focused ? "black" : "white"
                    font.pixelSize: 14
                    font.weight: Font.Bold
                    text: "Clear All"
                }
            }
        }
    }

    Column {
        id: panel
        objectName: "tvInfoPanel"
        x: 48
        anchors.top: header.bottom
        anchors.topMargin: 16
        width: parent.width - 96
        height: 56
        spacing: 4
        readonly property var item: tv._focusedItem
        Row {
            spacing: 10
            visible: panel.item !== null
            Text {
                objectName: "panelTitle"
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 20
                font.weight: Font.Bold
                text: panel.item ? LibraryLabels.titleOrUntitled(panel.item.title) : ""
            }
            Text {
                visible: panel.item !== null && panel.item.year !== ""
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.7)
                font.pixelSize: 15
                text: panel.item ? panel.item.year : ""
            }
            Text {
                readonly property string rating: panel.item
                    ? LibraryLabels.ratingText(panel.item.voteAverage, panel.item.rating, false) : ""
                visible: rating !== ""
                textFormat: Text.PlainText
                color: "#FFC107"
                font.pixelSize: 15
                text: "★ " + rating
            }
        }
        Text {
            objectName: "panelOverview"
            visible: panel.item !== null
            width: parent.width
            elide: Text.ElideRight
            maximumLineCount: 1
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.7)
            font.pixelSize: 14
            text: panel.item ? LibraryLabels.overviewOrPlaceholder(PreviewText.of(panel.item.overview)) : ""
        }
    }

    Item {
        id: gridArea
        x: 48
        anchors.top: panel.bottom
        anchors.topMargin: 12
        anchors.bottom: parent.bottom
        width: parent.width - 96
    }
    CircularIndicatorLoading {
        anchors.centerIn: gridArea
        visible: tv.status === LoadStatus.Loading
    }
    Text {
        anchors.centerIn: gridArea
        visible: tv.status === LoadStatus.Error
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: 16
        text: tv.face ? tv.face.errorMessage : ""
    }
    Column {
        objectName: "emptyHistory"
        anchors.centerIn: gridArea
        visible: tv.historyEmpty
        spacing: 10
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            font.family: "Material Icons"
            font.pixelSize: 64
            color: Qt.rgba(1, 1, 1, 0.3)
            text: "history"
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 22
            font.weight: Font.Bold
            text: "No Watch History"
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: 15
            text: "Movies and TV series you start streaming will show up here."
        }
    }
    GridView {
        id: posters
        objectName: "tvHistoryGrid"
        // Eight columns; the last one's gap lies outside the area.
        x: gridArea.x
        y: gridArea.y
        width: gridArea.width + 14
        height: gridArea.height
        visible: tv.loaded
        readonly property real tileWidth: width / 8 - 14
        cellWidth: width / 8
        cellHeight: tileWidth / 0.7 + 20
        bottomMargin: 60
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: tv.face ? tv.face.history : null
        delegate: Item {
            id: cell
            required property var model
            required property int index
            objectName: "tvHistoryPoster_" + index
            width: posters.tileWidth
            height: posters.tileWidth / 0.7
            DpadFocus.focusable: true
            DpadFocus.autoFocus: index === 0
            DpadFocus.onSelected: tv.openTitle(cell.model.id)
            DpadFocus.onFocusedChanged: {
                if (DpadFocus.focused)
                    tv._focusedItem = tv.face.media(cell.model.id)
            }
            RoundedNetworkImage {
                anchors.fill: parent
                url: cell.model.posterUrl
                fallbackIconSize: 28
                decodeWidth: 200
            }
            Rectangle {
                anchors.fill: parent
                color: "transparent"
                radius: 6
                border.width: cell.DpadFocus.focused ? 2.5 : 0
                border.color: "white"
            }
        }
    }
}
