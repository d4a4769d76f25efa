import QtQuick
import QtQuick.Controls
import Zentaphor

// The page of "/library/history": every history title, newest first, in the television, desktop (window wider
// than 1000) or mobile layout; titles open, single titles go (mobile and desktop), the whole history is
// cleared after a confirmation.
Item {
    id: screen
    objectName: "WatchHistoryScreen"

    property RouteScope route: null
    // The application-wide holder's face.
    readonly property LibraryFace face: LibraryFace {}
    property alias layoutChooser: chooser
    readonly property int layout: chooser.layout
    readonly property QtObject content: loader.item


    LayoutChooser {
        id: chooser
        width: screen.width
    }

    function openTitle(id) {
        const item = face.media(id)
        if (item !== undefined)
            Routes.openTitle(item)
    }

    // Mobile and desktop: "Clear All" closes the dialog, then the page's face clears the history.
    function _showClearHistoryConfirmation() {
        clearDialog.open()
        return clearDialog
    }
    // Television: "Clear All" holds the focus first.
    function _showTvClearHistoryConfirmation() {
        tvClearDialog.open()
        return tvClearDialog
    }

    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
    }

    Loader {
        id: loader
        anchors.fill: parent
        sourceComponent: chooser.layout === LayoutChooser.Desktop ? desktopLayout
                       : chooser.layout === LayoutChooser.Mobile ? mobileLayout
                       : televisionLayout
    }

    component ClearControlState: QtObject {
        required property LibraryFace face
        readonly property bool shown: face !== null && face.status === LoadStatus.Loaded && face.history.count > 0
    }

    component EmptyHistory: Column {
        id: emptyHistory
        property string message
        property int iconSize: 44
        spacing: 10
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: emptyHistory.iconSize * 2
            height: width
            radius: width / 2
            color: Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.1)
            Text {
                anchors.centerIn: parent
                font.family: "Material Icons"
                font.pixelSize: emptyHistory.iconSize
                color: AppTheme.primary
                text: "history"
            }
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            textFormat: Text.PlainText
            color: AppTheme.textPrimary
            font.pixelSize: 20
            font.weight: Font.Bold
            text: "No Watch History"
        }
        Text {
            objectName: "emptyHistoryMessage"
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            color: AppTheme.textSecondary
            font.pixelSize: 14
            text: parent.message
        }
    }

    Component {
        id: mobileLayout
        Item {
            id: mobile
            objectName: "_MobileWatchHistoryScreen"
            readonly property ClearControlState clear: ClearControlState { face: screen.face }
            readonly property int status: screen.face ? screen.face.status : LoadStatus.Initial

            component GlassIconButton: LibraryIconButton {
                objectName: "_GlassIconButton"
                width: 36
                height: 36
                fill: Qt.rgba(AppTheme.surfaceContainer.r, AppTheme.surfaceContainer.g, AppTheme.surfaceContainer.b, 0.7)
                borderColor: Qt.rgba(AppTheme.outline.r, AppTheme.outline.g, AppTheme.outline.b, 0.4)
            }

            Item {
                id: bar
                width: parent.width
                height: 60
                GlassIconButton {
                    objectName: "backButton"
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: "arrow_back_ios_new"
                    glyphSize: 16
                    onClicked: AppRouter.pop()
                }
                Text {
                    x: 64
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    color: AppTheme.textPrimary
                    font.pixelSize: 20
                    font.weight: Font.Bold
                    text: "Watch History"
                }
                GlassIconButton {
                    objectName: "clearHistory"
                    visible: mobile.clear.shown
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: "delete_sweep"
                    glyphSize: 18
                    onClicked: screen._showClearHistoryConfirmation()
                }
            }
            LibraryStateView {
                anchors.fill: body
                face: screen.face
                errorColor: AppTheme.textSecondary
            }
            Item {
                id: body
                anchors.top: bar.bottom
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
            }
            EmptyHistory {
                objectName: "emptyHistory"
                anchors.centerIn: body
                visible: mobile.status === LoadStatus.Loaded && screen.face.history.count === 0
                message: "Movies and TV series you start streaming will show up here."
            }
            ListView {
                id: list
                objectName: "historyList"
                anchors.fill: body
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                visible: mobile.status === LoadStatus.Loaded
                spacing: 10
                bottomMargin: 24
                clip: true
                model: screen.face ? screen.face.history : null
                delegate: HistoryRowCard {
                    required property var model
                    objectName: "_HistoryListTile"
                    width: list.width
                    height: 96
                    row: model
                    label: LibraryLabels.typeOnly(model.typeLabel, model.year)
                    onOpened: screen.openTitle(model.id)
                    onRemoved: screen.face.removeItem(model.id)
                }
            }
        }
    }

    Component {
        id: desktopLayout
        Item {
            id: desktop
            objectName: "_DesktopWatchHistoryScreen"
            readonly property ClearControlState clear: ClearControlState { face: screen.face }
            readonly property int status: screen.face ? screen.face.status : LoadStatus.Initial

            Item {
                id: header
                x: 40
                y: 28
                width: parent.width - 80
                height: 52
                LibraryIconButton {
                    id: back
                    objectName: "backButton"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 44
                    height: 44
                    glyph: "arrow_back"
                    fill: Qt.rgba(1, 1, 1, 0.08)
                    onClicked: AppRouter.pop()
                }
                Text {
                    anchors.left: back.right
                    anchors.leftMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    color: AppTheme.textPrimary
                    font.pixelSize: 30
                    font.weight: Font.ExtraBold
                    text: "Watch History"
                }
                OutlinedButton {
                    objectName: "clearHistory"
                    visible: desktop.clear.shown
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Clear All History"
                    onClicked: screen._showClearHistoryConfirmation()
                }
            }
            LibraryStateView {
                anchors.fill: body
                face: screen.face
                errorColor: AppTheme.textSecondary
            }
            Item {
                id: body
                anchors.top: header.bottom
                anchors.topMargin: 24
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.leftMargin: 40
                anchors.rightMargin: 40
            }
            EmptyHistory {
                objectName: "emptyHistory"
                anchors.centerIn: body
                visible: desktop.status === LoadStatus.Loaded && screen.face.history.count === 0
                iconSize: 60
                message: "Movies and TV series you stream will appear here."
            }
            MaxExtentGrid {
                id: grid
                objectName: "historyGrid"
                anchors.fill: body
                visible: desktop.status === LoadStatus.Loaded
                maxCellExtent: 440
                spacing: 22
                childAspectRatio: 3.2
                bottomPadding: 120
                model: screen.face ? screen.face.history : null
                delegate: HistoryRowCard {
                    required property var model
                    objectName: "_DesktopHistoryCard"
                    width: grid.tileWidth
                    height: grid.tileHeight
                    row: model
                    hoverable: true
                    posterWidth: 65
                    posterHeight: 95
                    backdropFallback: true
                    label: LibraryLabels.byKindAndSeason(model.mediaType, model.seasonNumber, model.episodeNumber,
                                                         model.typeLabel)
                    onOpened: screen.openTitle(model.id)
                    onRemoved: screen.face.removeItem(model.id)
                }
            }
        }
    }

    Component {
        id: televisionLayout
        Item {
            id: tv
            objectName: "_TvWatchHistoryScreen"
            readonly property ClearControlState clear: ClearControlState { face: screen.face }
            readonly property int status: screen.face ? screen.face.status : LoadStatus.Initial
            // The title the information panel shows: the focused poster's, else the newest after each load.
            property var _focusedItem: null

            Component.onCompleted: {
                if (screen.face)
                    screen.face.load()
            }
            Connections {
                target: screen.face
                function onStateChanged() {
                    if (screen.face.status !== LoadStatus.Loaded)
                        return
                    // Every reload makes new records: the panel starts again from the newest title.
                    tv._focusedItem = screen.face.history.count > 0 ? screen.face.latest() : null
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
                    visible: tv.clear.shown
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: chipRow.implicitWidth + 28
                    height: 38
                    radius: 19
                    color: DpadFocus.focused ? "white" : Qt.rgba(1, 1, 1, 0.1)
                    DpadFocus.focusable: visible
                    DpadFocus.onSelected: screen._showTvClearHistoryConfirmation()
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
                    text: panel.item ? LibraryLabels.overviewOrPlaceholder(panel.item.overview) : ""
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
                text: screen.face ? screen.face.errorMessage : ""
            }
            Column {
                objectName: "emptyHistory"
                anchors.centerIn: gridArea
                visible: tv.status === LoadStatus.Loaded && screen.face.history.count === 0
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
                visible: tv.status === LoadStatus.Loaded
                readonly property real tileWidth: width / 8 - 14
                cellWidth: width / 8
                cellHeight: tileWidth / 0.7 + 20
                bottomMargin: 60
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: screen.face ? screen.face.history : null
                delegate: Item {
                    id: cell
                    required property var model
                    required property int index
                    objectName: "tvHistoryPoster_" + index
                    width: posters.tileWidth
                    height: posters.tileWidth / 0.7
                    DpadFocus.focusable: true
                    DpadFocus.autoFocus: index === 0
                    DpadFocus.onSelected: screen.openTitle(cell.model.id)
                    DpadFocus.onFocusedChanged: {
                        if (DpadFocus.focused)
                            tv._focusedItem = screen.face.media(cell.model.id)
                    }
                    LibraryPicture {
                        anchors.fill: parent
                        url: cell.model.posterUrl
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
    }

    AppDialog {
        id: clearDialog
        objectName: "clearHistoryDialog"
        parent: Overlay.overlay
        width: 400
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        // The choice: cleared once the dialog has closed.
        property bool confirmed: false
        onAboutToShow: confirmed = false
        onClosed: if (confirmed) screen.face.clearHistory()
        title: "Clear Watch History?"
        contentItem: Text {
            wrapMode: Text.WordWrap
            textFormat: Text.PlainText
            color: AppTheme.textSecondary
            font.pixelSize: 14
            text: "This will permanently clear your entire watch history and continue watching queue."
        }
        footer: Row {
            layoutDirection: Qt.RightToLeft
            spacing: 8
            padding: 16
            FilledButton {
                objectName: "confirmClear"
                text: "Clear All"
                onClicked: {
                    clearDialog.confirmed = true
                    clearDialog.close()
                }
            }
            OutlinedButton {
                objectName: "cancelClear"
                text: "Cancel"
                onClicked: clearDialog.close()
            }
        }
    }

    Popup {
        id: tvClearDialog
        objectName: "tvClearHistoryDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        width: 440
        padding: 28
        closePolicy: Popup.CloseOnPressOutside
        property bool confirmed: false
        onAboutToShow: confirmed = false
        onOpened: tvConfirm.DpadFocus.requestFocus()
        onClosed: if (confirmed) screen.face.clearHistory()
        Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.87) }
        enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 } }
        exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 200 } }
        background: Rectangle {
            color: "#1c1c22"
            radius: 20
        }
        // The popup's one child: it sizes the popup.
        Column {
            width: parent.width
            spacing: 14
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                font.family: "Material Icons"
                font.pixelSize: 44
                color: "white"
                text: "delete_sweep"
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 22
                font.weight: Font.Bold
                text: "Clear Watch History?"
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.7)
                font.pixelSize: 14
                text: "This will permanently clear your entire watch history and continue watching queue."
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 14
                Rectangle {
                    id: tvCancel
                    objectName: "tvCancelClear"
                    width: 150
                    height: 44
                    radius: 22
                    color: DpadFocus.focused ? "white" : Qt.rgba(1, 1, 1, 0.1)
                    DpadFocus.focusable: true
                    DpadFocus.onSelected: tvClearDialog.close()
                    Text {
                        anchors.centerIn: parent
                        textFormat: Text.PlainText
                        color: tvCancel.DpadFocus.focused ? "black" : Qt.rgba(1, 1, 1, 0.85)
                        font.pixelSize: 15
                        font.weight: Font.Bold
                        text: "Cancel"
                    }
                }
                Rectangle {
                    id: tvConfirm
                    objectName: "tvConfirmClear"
                    width: 150
                    height: 44
                    radius: 22
                    color: DpadFocus.focused ? "white" : "#D32F2F"
                    DpadFocus.focusable: true
                    DpadFocus.onSelected: {
                        tvClearDialog.confirmed = true
                        tvClearDialog.close()
                    }
                    Text {
                        anchors.centerIn: parent
                        textFormat: Text.PlainText
                        color: tvConfirm.DpadFocus.focused ? "black" : "white"
                        font.pixelSize: 15
                        font.weight: Font.Bold
                        text: "Clear All"
                    }
                }
            }
        }
    }
}
