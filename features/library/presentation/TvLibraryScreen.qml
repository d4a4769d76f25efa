pragma ComponentBehavior: Bound

import QtQuick
import Zentaphor

// The library on a television: up to ten titles to resume and twenty to open, reached with the D-pad, under
// the television header. No folders and no removal here.
Rectangle {
    id: layout
    objectName: "TvLibraryScreen"
    // The page's shared actions.
    required property LibraryActions actions
    required property LibraryFace face
    readonly property int status: face ? face.status : LoadStatus.Initial
    readonly property int historyCount: face ? face.history.count : 0
    readonly property bool listShown: status !== LoadStatus.Loading && status !== LoadStatus.Error && historyCount > 0
    color: AppTheme.background

    Item {
        id: headingRow
        x: 36
        y: 72
        width: parent.width - 72
        height: 44
        Text {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 28
            font.weight: Font.ExtraBold
            text: "Library"
        }
        Rectangle {
            objectName: "historyBadge"
            visible: layout.status === LoadStatus.Loaded && layout.historyCount > 0
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: badgeText.implicitWidth + 24
            height: 30
            radius: 15
            color: Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.18)
            Text {
                id: badgeText
                objectName: "historyBadgeText"
                anchors.centerIn: parent
                textFormat: Text.PlainText
                color: AppTheme.primary
                font.pixelSize: 13
                font.weight: Font.Bold
                text: layout.historyCount + " History Items"
            }
        }
    }

    CircularIndicatorLoading {
        anchors.centerIn: content
        visible: layout.status === LoadStatus.Loading
    }
    Text {
        objectName: "libraryError"
        anchors.centerIn: content
        visible: layout.status === LoadStatus.Error
        textFormat: Text.PlainText
        color: Qt.rgba(1, 1, 1, 0.7)
        font.pixelSize: 16
        text: layout.face ? layout.face.errorMessage : ""
    }
    Column {
        objectName: "tvLibraryEmpty"
        anchors.centerIn: content
        visible: layout.status !== LoadStatus.Loading && layout.status !== LoadStatus.Error && layout.historyCount === 0
        spacing: 12
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 110
            height: 110
            radius: 55
            color: Qt.rgba(1, 1, 1, 0.06)
            Text {
                anchors.centerIn: parent
                font.family: "Material Icons"
                font.pixelSize: 56
                color: Qt.rgba(1, 1, 1, 0.5)
                text: "history"
            }
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 22
            font.weight: Font.Bold
            text: "No Watch History Found"
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: 15
            text: "Watch movies or series to see your history populated here."
        }
    }

    Item {
        id: content
        anchors.top: headingRow.bottom
        anchors.topMargin: 12
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }

    Flickable {
        id: list
        objectName: "tvLibraryList"
        anchors.fill: content
        visible: layout.listShown
        contentWidth: width
        contentHeight: column.height + 60
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            width: list.width
            spacing: 14

            Text {
                x: 36
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 20
                font.weight: Font.ExtraBold
                text: "Continue Watching"
            }
            ListView {
                id: cards
                objectName: "tvContinueRow"
                width: parent.width
                height: 165
                orientation: ListView.Horizontal
                spacing: 14
                leftMargin: 36
                rightMargin: 36
                boundsBehavior: Flickable.StopAtBounds
                model: FirstRowsModel {
                    source: layout.face ? layout.face.history : null
                    limit: 10
                }
                delegate: ContinueWatchingCover {
                    id: card
                    required property var model
                    required property int index
                    objectName: "_TvContinueWatchingCard"
                    width: 260
                    height: 165
                    row: model
                    label: LibraryLabels.byKindDefaultOne(model.mediaType, model.seasonNumber, model.episodeNumber)
                    highlighted: DpadFocus.focused
                    highlightColor: "white"
                    highlightWidth: 2.5
                    DpadFocus.focusable: true
                    // The newest title takes the focus when nothing else on the page holds it.
                    DpadFocus.autoFocus: index === 0
                    DpadFocus.onSelected: layout.actions.resume(card.model.id)
                }
            }

            Item {
                width: parent.width
                height: 40
                Text {
                    x: 36
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 20
                    font.weight: Font.ExtraBold
                    text: "Watch History"
                }
                Rectangle {
                    id: seeAll
                    objectName: "_FocusableSeeAllButton"
                    anchors.right: parent.right
                    anchors.rightMargin: 36
                    anchors.verticalCenter: parent.verticalCenter
                    width: seeAllText.implicitWidth + 24
                    height: 32
                    radius: 8
                    color: DpadFocus.focused ? Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.15)
                                             : "transparent"
                    border.width: DpadFocus.focused ? 1.5 : 0
                    border.color: AppTheme.primary
                    DpadFocus.focusable: true
                    DpadFocus.onSelected: layout.actions.seeAll()
                    Text {
                        id: seeAllText
                        anchors.centerIn: parent
                        textFormat: Text.PlainText
                        color: AppTheme.primary
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        text: "See All"
                    }
                }
            }

            MaxExtentGrid {
                id: tiles
                objectName: "tvHistoryGrid"
                x: 36
                width: parent.width - 72
                height: implicitHeight
                fullHeight: true
                maxCellExtent: layout.width > 1000 ? 420 : 500
                spacing: 14
                childAspectRatio: 3.2
                model: FirstRowsModel {
                    source: layout.face ? layout.face.history : null
                    limit: 20
                }
                delegate: HistoryRowCard {
                    id: tile
                    required property var model
                    objectName: "_TvHistoryGridTile"
                    width: tiles.tileWidth
                    height: tiles.tileHeight
                    row: model
                    showRemove: false
                    posterWidth: 65
                    posterHeight: 96
                    backdropFallback: true
                    label: LibraryLabels.byKindAndSeason(model.mediaType, model.seasonNumber, model.episodeNumber,
                                                         model.typeLabel)
                           + (model.year ? " • " + model.year : "")
                    color: DpadFocus.focused ? Qt.rgba(1, 1, 1, 0.12) : AppTheme.surface
                    border.width: DpadFocus.focused ? 2 : 1
                    border.color: DpadFocus.focused ? "white"
                                                    : Qt.rgba(AppTheme.outline.r, AppTheme.outline.g, AppTheme.outline.b, 0.35)
                    DpadFocus.focusable: true
                    DpadFocus.onSelected: layout.actions.openTitle(tile.model.id)
                    onOpened: layout.actions.openTitle(tile.model.id)
                }
            }
        }
    }

    TvHeaderWidget {
        width: parent.width
        selectedIndex: 3
    }
}
