pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Zentaphor

// The episode chooser of a series. show() asks the page's holder for the season (every time) and opens the
// draggable sheet in a view up to 900 wide, else the dialog with D-pad focus. Both follow the page's face:
// season chips, then the selected season's episodes, a spinner while they load. Choosing an episode closes
// first and then calls episodeTapAction(season, episode) with the episode's own numbers.
Item {
    id: chooser
    objectName: "EpisodesBottomSheet"

    property MediaDetailsFace face
    // The width the choice reads; below 0, the window's.
    property real viewWidth: -1

    // What the open presentation shows.
    property KeyedListModel seasons: null
    property string title
    property var seriesId
    property var episodeTapAction: null
    property var downloadTapAction: null

    readonly property alias sheet: sheetPopup
    readonly property alias dialog: dialogPopup
    readonly property bool isOpen: sheetPopup.opened || dialogPopup.opened

    visible: false

    // Returns at once.
    function show(context, seasonNumber, episodeTap, offeredSeasons, id, headerTitle, downloadTap) {
        seasons = offeredSeasons
        title = headerTitle
        seriesId = id
        episodeTapAction = episodeTap
        face.selectSeason(id, seasonNumber)
        const width = viewWidth >= 0 ? viewWidth
                    : context && context.Window.window ? context.Window.window.width : 0
        if (width > 900) {
            downloadTapAction = null  // the dialog never offers downloads
            dialogPopup.open()
        } else {
            downloadTapAction = typeof downloadTap === "function" ? downloadTap : null
            sheetPopup.open()
        }
    }

    function choose(popup, season, episode) {
        const tap = episodeTapAction
        popup.close()
        if (typeof tap === "function")
            tap(season, episode)
    }

    function requestDownload(season: int, episode: int) {
        const download = downloadTapAction
        if (typeof download === "function")
            download(season, episode)
    }

    function selectChip(seasonNumber) {
        if (!face || seasonNumber === face.selectedSeason)
            return
        face.selectSeason(seriesId, seasonNumber)
    }

    readonly property bool showsEpisodes: face !== null && face.status === MediaDetailsFace.SeriesLoaded

    // --- the sheet --------------------------------------------------------------------------------------------
    Popup {
        id: sheetPopup
        objectName: "episodesSheet"
        parent: Overlay.overlay
        modal: true
        padding: 0
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        width: parent ? parent.width : 0
        // Share of the window's height, dragged between 0.45 and 0.95.
        property real extent: 0.75
        height: parent ? parent.height * extent : 0
        y: parent ? parent.height - height : 0
        onAboutToShow: extent = 0.75
        Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.54) }
        enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 } }
        exit: Transition { NumberAnimation { property: "opacity"; to: 0; duration: 150 } }
        background: Rectangle {
            color: AppTheme.background
            radius: 24
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 24
                color: AppTheme.background
            }
        }

        // The popup's one child: it fills the popup, and its implicit size sizes it.
        Item {
            anchors.fill: parent
            Item {
                id: sheetHeader
                width: parent.width
                height: 76

                Rectangle {
                    objectName: "dragHandle"
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 10
                    width: 40
                    height: 4
                    radius: 2
                    color: AppTheme.outline
                }
                DragHandler {
                    target: null
                    yAxis.enabled: true
                    xAxis.enabled: false
                    property real startExtent: 0.75
                    onActiveChanged: {
                        if (active) {
                            startExtent = sheetPopup.extent
                        } else if (sheetPopup.extent <= 0.45) {
                            sheetPopup.close()
                        }
                    }
                    onTranslationChanged: {
                        if (!sheetPopup.parent)
                            return
                        const next = startExtent - translation.y / sheetPopup.parent.height
                        sheetPopup.extent = Math.max(0.45, Math.min(0.95, next))
                    }
                }
                Text {
                    objectName: "sheetTitle"
                    x: 20
                    y: 30
                    width: parent.width - 90
                    text: chooser.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: AppTheme.textPrimary
                    font.pixelSize: 20
                    font.bold: true
                }
                Rectangle {
                    objectName: "sheetClose"
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    y: 24
                    width: 36
                    height: 36
                    radius: 18
                    color: AppTheme.surfaceContainer
                    Text {
                        anchors.centerIn: parent
                        font.family: "Material Icons"
                        font.pixelSize: 20
                        color: AppTheme.textPrimary
                        text: "close"
                    }
                    AppTapHandler { onTapped: sheetPopup.close() }
                }
            }

            ListView {
                id: sheetChips
                objectName: "sheetChips"
                y: sheetHeader.height
                x: 16
                width: parent.width - 32
                height: 38
                orientation: ListView.Horizontal
                spacing: 8
                model: chooser.seasons
                delegate: Rectangle {
                    id: chip
                    objectName: "seasonChip"
                    required property int seasonNumber
                    required property string name
                    readonly property bool selected: chooser.face && seasonNumber === chooser.face.selectedSeason
                    width: chipText.implicitWidth + 28
                    height: 38
                    radius: 19
                    color: selected ? AppTheme.primary : AppTheme.surfaceContainer
                    border.width: 1
                    border.color: selected ? AppTheme.primary
                                           : Qt.rgba(AppTheme.outline.r, AppTheme.outline.g, AppTheme.outline.b, 0.4)
                    Behavior on color { ColorAnimation { duration: 200 } }
                    Text {
                        id: chipText
                        anchors.centerIn: parent
                        text: chip.name
                        textFormat: Text.PlainText
                        color: chip.selected ? "#062218" : AppTheme.textPrimary
                        font.pixelSize: 14
                        font.bold: chip.selected
                    }
                    AppTapHandler { onTapped: chooser.selectChip(chip.seasonNumber) }
                }
            }

            Rectangle {
                id: sheetDivider
                y: sheetChips.y + sheetChips.height + 12
                width: parent.width
                height: 1
                color: Qt.rgba(AppTheme.outline.r, AppTheme.outline.g, AppTheme.outline.b, 0.3)
            }

            Item {
                id: sheetArea
                objectName: "sheetEpisodeArea"
                y: sheetDivider.y + 1
                width: parent.width
                height: parent.height - y
                visible: chooser.showsEpisodes

                BusyIndicator {
                    objectName: "episodesSpinner"
                    anchors.centerIn: parent
                    visible: chooser.face && chooser.face.isLoadingEpisodes
                    running: visible
                    palette.dark: AppTheme.primary
                }
                Text {
                    objectName: "noEpisodes"
                    anchors.centerIn: parent
                    visible: chooser.face && !chooser.face.isLoadingEpisodes && chooser.face.episodes.count === 0
                    text: "No episodes found for this season"
                    color: AppTheme.textSecondary
                    font.pixelSize: 15
                }
                ListView {
                    id: sheetList
                    objectName: "sheetEpisodes"
                    anchors.fill: parent
                    anchors.margins: 16
                    visible: chooser.face && !chooser.face.isLoadingEpisodes
                    clip: true
                    spacing: 12
                    boundsBehavior: Flickable.DragAndOvershootBounds
                    model: visible ? chooser.face.episodes : null
                    delegate: EpisodeSheetTile {
                        width: sheetList.width
                        offersDownload: typeof chooser.downloadTapAction === "function"
                        onDownloadRequested: (season, episode) => chooser.requestDownload(season, episode)
                        onTapped: chooser.choose(sheetPopup, seasonNumber, episodeNumber)
                    }
                }
            }
        }
    }

    // --- the dialog -------------------------------------------------------------------------------------------
    Popup {
        id: dialogPopup
        objectName: "episodesDialog"
        parent: Overlay.overlay
        modal: true
        padding: 0
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        width: 850
        height: 600
        x: parent ? (parent.width - width) / 2 : 0
        y: parent ? (parent.height - height) / 2 : 0
        Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.54) }
        enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 } }
        exit: Transition { NumberAnimation { property: "opacity"; to: 0; duration: 200 } }
        onOpened: dialogContent.focusFirstChip()
        background: Item {}

        TvEpisodesDialogContent {
            id: dialogContent
            anchors.fill: parent
            face: chooser.face
            title: chooser.title
            seasons: chooser.seasons
            showsEpisodes: chooser.showsEpisodes
            onChipChosen: seasonNumber => chooser.selectChip(seasonNumber)
            onCloseRequested: dialogPopup.close()
            onEpisodeChosen: (season, episode) => chooser.choose(dialogPopup, season, episode)
        }
    }
}
