pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Zentaphor

// The dialog presentation of the episode chooser: 850 × 600 panel, focusable close button, season chips (the
// first takes focus on opening), then the episodes in the D-pad region "tv_episodes_list_region". Never offers
// downloads.
Rectangle {
    id: content
    objectName: "TvEpisodesDialogContent"

    // What the chooser that opened it shows; a chip asks it for its season.
    required property EpisodesFace face
    readonly property alias chips: chipList
    readonly property alias list: episodeList
    signal closeRequested()
    signal episodeChosen(int season, int episode)

    implicitWidth: 850
    implicitHeight: 600
    radius: 24
    color: "#0C0F15"
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.15)

    function focusFirstChip() {
        const first = chipList.itemAtIndex(0)
        if (first)
            first.DpadFocus.requestFocus()
        else
            closeButton.DpadFocus.requestFocus()
    }

    Rectangle {
        z: -1
        anchors.fill: parent
        anchors.margins: -12
        radius: 34
        color: Qt.rgba(0, 0, 0, 0.35)
    }

    Item {
        id: header
        x: 28
        y: 24
        width: parent.width - 56
        height: 48

        Text {
            objectName: "dialogTitle"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - closeButton.width - 16
            text: content.face.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: "white"
            font.pixelSize: 24
            font.bold: true
        }
        Rectangle {
            id: closeButton
            objectName: "dialogClose"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 44
            height: 44
            radius: 22
            color: DpadFocus.focused ? "white" : Qt.rgba(1, 1, 1, 0.1)
            DpadFocus.focusable: true
            DpadFocus.onSelected: content.closeRequested()
            Text {
                anchors.centerIn: parent
                font.family: "Material Icons"
                font.pixelSize: 22
                color: closeButton.DpadFocus.focused ? "black" : "white"
                text: "close"
            }
            AppTapHandler { onTapped: content.closeRequested() }
        }
    }

    ListView {
        id: chipList
        objectName: "dialogChips"
        x: 28
        y: header.y + header.height + 16
        width: parent.width - 56
        height: 48
        orientation: ListView.Horizontal
        spacing: 12
        model: content.face.seasons
        delegate: Rectangle {
            id: chip
            objectName: "seasonChip"
            required property int seasonNumber
            required property string name
            required property int index
            readonly property bool selected: seasonNumber === content.face.selectedSeason
            readonly property bool focused: DpadFocus.focused
            width: chipText.implicitWidth + 32
            height: 48
            radius: 24
            color: selected ? AppTheme.primary : focused ? Qt.rgba(1, 1, 1, 0.15) : AppTheme.surfaceContainer
            border.width: focused ? 2 : 1
            border.color: focused ? "white" : selected ? AppTheme.primary
                                                       : Qt.rgba(AppTheme.outline.r, AppTheme.outline.g, AppTheme.outline.b, 0.4)
            DpadFocus.focusable: true
            DpadFocus.onSelected: content.face.selectSeason(chip.seasonNumber)
            Text {
                id: chipText
                anchors.centerIn: parent
                text: chip.name
                textFormat: Text.PlainText
                color: chip.selected ? "#062218" : "white"
                font.pixelSize: 15
                font.bold: chip.selected || chip.focused
            }
            AppTapHandler { onTapped: content.face.selectSeason(chip.seasonNumber) }
        }
    }

    Rectangle {
        id: divider
        x: 28
        y: chipList.y + chipList.height + 16
        width: parent.width - 56
        height: 1
        color: Qt.rgba(1, 1, 1, 0.12)
    }

    Item {
        id: area
        objectName: "dialogEpisodeArea"
        x: 28
        y: divider.y + 17
        width: parent.width - 56
        height: parent.height - y - 24
        visible: content.face.showsEpisodes

        BusyIndicator {
            objectName: "episodesSpinner"
            anchors.centerIn: parent
            visible: content.face.isLoadingEpisodes
            running: visible
            palette.dark: AppTheme.primary
        }
        Text {
            objectName: "noEpisodes"
            anchors.centerIn: parent
            visible: !content.face.isLoadingEpisodes && content.face.episodes !== null
                     && content.face.episodes.count === 0
            text: "No episodes found for this season"
            color: AppTheme.textSecondary
            font.pixelSize: 16
        }
        ListView {
            id: episodeList
            objectName: "dialogEpisodes"
            anchors.fill: parent
            visible: !content.face.isLoadingEpisodes
            clip: true
            spacing: 14
            boundsBehavior: Flickable.StopAtBounds
            // Only the tiles in view are made when a season arrives, however long it is.
            cacheBuffer: 0
            model: visible ? content.face.episodes : null
            DpadFocus.region: "tv_episodes_list_region"
            delegate: TvEpisodeTile {
                width: episodeList.width
                onSelected: content.episodeChosen(seasonNumber, episodeNumber)
            }
        }
    }
}
