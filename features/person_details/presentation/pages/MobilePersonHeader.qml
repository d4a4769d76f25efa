pragma ComponentBehavior: Bound

import QtQuick
import Zentaphor

// The head of the person page in a narrow window: the picture beside the name and the stacked fact badges,
// the biography (the whole block opens and closes it), the Known For row and the filter chips.
Column {
    id: header

    property PersonDetailsFace face: null
    // "all", "movies" or "tv".
    property string filter: "all"
    property bool biographyExpanded: false

    signal biographyToggled()
    signal filterChosen(string filter)

    topPadding: 12
    bottomPadding: 16
    spacing: 24

    Row {
        spacing: 16
        PersonProfilePicture {
            width: 110
            height: 150
            radius: 16
            url: header.face ? header.face.profileUrl : ""
        }
        Column {
            width: header.width - 126
            spacing: 6
            Text {
                objectName: "personName"
                width: parent.width
                bottomPadding: 6
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: AppTheme.textPrimary
                font.pixelSize: 20
                font.weight: Font.ExtraBold
                text: header.face ? header.face.name : ""
            }
            Repeater {
                objectName: "badges"
                model: header.face ? header.face.facts : []
                delegate: PersonFactBadge {
                    required property var modelData
                    label: modelData.label
                    value: modelData.value
                    maximumWidth: header.width - 126
                }
            }
        }
    }

    Column {
        objectName: "biography"
        width: parent.width
        spacing: 8
        visible: header.face !== null && header.face.biography !== ""
        Text {
            objectName: "biographyHeading"
            textFormat: Text.PlainText
            color: AppTheme.textPrimary
            font.pixelSize: 18
            font.weight: Font.Bold
            text: "Biography"
        }
        Text {
            objectName: "biographyText"
            width: parent.width
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: header.biographyExpanded ? 100000 : 4
            elide: Text.ElideRight
            lineHeight: 1.25
            color: AppTheme.textSecondary
            font.pixelSize: 14
            text: header.face ? (header.biographyExpanded ? header.face.biography : header.face.biographyPreview) : ""
        }
        Text {
            objectName: "biographyToggle"
            textFormat: Text.PlainText
            color: AppTheme.primary
            font.pixelSize: 13
            font.weight: Font.Bold
            text: header.biographyExpanded ? "Show Less" : "Read More"
        }
        AppTapHandler { onTapped: header.biographyToggled() }
    }

    Column {
        objectName: "knownForSection"
        width: parent.width
        spacing: 12
        visible: header.face !== null && header.face.knownFor.count > 0
        Text {
            textFormat: Text.PlainText
            color: AppTheme.textPrimary
            font.pixelSize: 18
            font.weight: Font.Bold
            text: "Known For"
        }
        ListView {
            objectName: "knownForRow"
            width: parent.width
            height: 230
            orientation: ListView.Horizontal
            spacing: 12
            clip: true
            boundsBehavior: Flickable.DragAndOvershootBounds
            model: header.face ? header.face.knownFor : null
            delegate: MediaPosterTile {
                required property var model
                objectName: "knownForTile"
                width: 120
                item: header.face.media(model.key)
            }
        }
    }

    Row {
        objectName: "filterChips"
        spacing: 8
        Repeater {
            model: header.face ? header.face.filters : []
            delegate: PersonFilterChip {
                required property var modelData
                objectName: "chip_" + modelData.filter
                label: modelData.label
                selected: header.filter === modelData.filter
                onClicked: header.filterChosen(modelData.filter)
            }
        }
    }
}
