pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Zentaphor

// The episode chooser of a series in a view up to 900 wide: a sheet dragged between 0.45 and 0.95 of the
// window's height, with the season chips, then the selected season's episodes and a spinner while they load.
// Opened by TitleSheetOpener::openEpisodes, which asks the page's holder for the season it opens on. Choosing an
// episode closes first and then tells the face the episode's own numbers; an episode's download button is
// there when the face offers downloads.
AppBottomSheet {
    id: sheet
    objectName: "episodesSheet"

    // Made by its opener with the series and the season.
    required property EpisodesFace face
    // Share of the window's height, dragged between 0.45 and 0.95.
    property real extent: 0.75

    onAboutToShow: extent = 0.75

    topPadding: 0
    leftPadding: 0
    rightPadding: 0
    bottomPadding: 0
    height: parent ? parent.height * extent : 0
    cornerRadius: 24
    surfaceColor: AppTheme.background
    dimOpacity: 0.54
    slidesIn: false

    // The popup's one child: it fills the popup, and its implicit size sizes it.
    Item {
        anchors.fill: parent
        Item {
            id: sheetHeader
            width: parent.width
            height: 76

            DragHandler {
                target: null
                yAxis.enabled: true
                xAxis.enabled: false
                property real startExtent: 0.75
                onActiveChanged: {
                    if (active) {
                        startExtent = sheet.extent
                    } else if (sheet.extent <= 0.45) {
                        sheet.close()
                    }
                }
                onTranslationChanged: {
                    if (!sheet.parent)
                        return
                    const next = startExtent - translation.y / sheet.parent.height
                    sheet.extent = Math.max(0.45, Math.min(0.95, next))
                }
            }
            Text {
                objectName: "sheetTitle"
                x: 20
                y: 30
                width: parent.width - 90
                text: sheet.face.title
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
                AppTapHandler { onTapped: sheet.close() }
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
            model: sheet.face.seasons
            delegate: Rectangle {
                id: chip
                objectName: "seasonChip"
                required property int seasonNumber
                required property string name
                readonly property bool selected: seasonNumber === sheet.face.selectedSeason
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
                AppTapHandler { onTapped: sheet.face.selectSeason(chip.seasonNumber) }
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
            visible: sheet.face.showsEpisodes

            BusyIndicator {
                objectName: "episodesSpinner"
                anchors.centerIn: parent
                visible: sheet.face.isLoadingEpisodes
                running: visible
                palette.dark: AppTheme.primary
            }
            Text {
                objectName: "noEpisodes"
                anchors.centerIn: parent
                visible: !sheet.face.isLoadingEpisodes && sheet.face.episodes !== null
                         && sheet.face.episodes.count === 0
                text: "No episodes found for this season"
                color: AppTheme.textSecondary
                font.pixelSize: 15
            }
            ListView {
                id: sheetList
                objectName: "sheetEpisodes"
                anchors.fill: parent
                anchors.margins: 16
                visible: !sheet.face.isLoadingEpisodes
                clip: true
                spacing: 12
                boundsBehavior: Flickable.DragAndOvershootBounds
                model: visible ? sheet.face.episodes : null
                delegate: EpisodeSheetTile {
                    width: sheetList.width
                    offersDownload: sheet.face.offersDownload
                    onDownloadRequested: (season, episode) => sheet.face.requestDownload(season, episode)
                    onTapped: sheet.face.choose(seasonNumber, episodeNumber)
                }
            }
        }
    }
}
