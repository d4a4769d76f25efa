pragma ComponentBehavior: Bound

import QtQuick
import Qt5Compat.GraphicalEffects
import Zentaphor

// The head of the person page in a wide window: the large picture beside the name, the fact badges and the
// biography, the Known For row, and the filmography heading with its filter chips.
Column {
    id: header

    property PersonDetailsFace face: null
    // "all", "movies" or "tv".
    property string filter: "all"
    property bool biographyExpanded: false

    signal biographyToggled()
    signal filterChosen(string filter)

    topPadding: 24
    bottomPadding: 20
    spacing: 40

    Row {
        spacing: 32
        Item {
            width: 200
            height: 295
            Rectangle {
                id: shadowShape
                anchors.fill: parent
                radius: 20
                color: "black"
                visible: false
            }
            DropShadow {
                anchors.fill: parent
                source: shadowShape
                color: Qt.rgba(0, 0, 0, 0.6)
                radius: 20
                samples: 41
                verticalOffset: 8
            }
            PersonProfilePicture {
                anchors.fill: parent
                radius: 20
                url: header.face ? header.face.profileUrl : ""
            }
        }

        Column {
            width: header.width - 232
            spacing: 18

            Text {
                objectName: "personName"
                width: parent.width
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: AppTheme.textPrimary
                font.pixelSize: 44
                font.weight: Font.Black
                text: header.face ? header.face.name : ""
            }

            Flow {
                objectName: "badges"
                width: parent.width
                spacing: 10
                Repeater {
                    model: header.face ? header.face.facts : []
                    delegate: Item {
                        required property var modelData
                        width: badge.width + 2
                        height: badge.height
                        PersonFactBadge {
                            id: badge
                            label: parent.modelData.label
                            value: parent.modelData.value
                            maximumWidth: 420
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
                    font.pixelSize: 20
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
                    lineHeight: 1.3
                    color: AppTheme.textSecondary
                    font.pixelSize: 15
                    text: header.face ? (header.biographyExpanded ? header.face.biography : header.face.biographyPreview) : ""
                }
                Text {
                    objectName: "biographyToggle"
                    textFormat: Text.PlainText
                    color: AppTheme.primary
                    font.pixelSize: 14
                    font.weight: Font.Bold
                    text: header.biographyExpanded ? "Show Less" : "Read More"
                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                    MouseArea { // an item, so the press is its alone and the page's flick cannot steal it
                        anchors.fill: parent
                        preventStealing: true
                        onClicked: header.biographyToggled()
                    }
                }
            }
        }
    }

    Column {
        objectName: "knownForSection"
        width: parent.width
        spacing: 14
        visible: header.face !== null && header.face.knownFor.count > 0
        Text {
            textFormat: Text.PlainText
            color: AppTheme.textPrimary
            font.pixelSize: 22
            font.weight: Font.Bold
            text: "Known For"
        }
        ListView {
            objectName: "knownForRow"
            width: parent.width
            height: 290
            orientation: ListView.Horizontal
            spacing: 16
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: header.face ? header.face.knownFor : null
            delegate: MediaPosterTile {
                required property var model
                objectName: "knownForTile"
                width: 160
                item: header.face.media(model.key)
                focusColor: AppTheme.primary
            }
        }
    }

    Item {
        width: parent.width
        height: 40
        Text {
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            color: AppTheme.textPrimary
            font.pixelSize: 24
            font.weight: Font.Bold
            text: "Filmography"
        }
        Row {
            objectName: "filterChips"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10
            Repeater {
                model: header.face ? header.face.filters : []
                delegate: PersonFilterChip {
                    required property var modelData
                    objectName: "chip_" + modelData.filter
                    desktop: true
                    label: modelData.wideLabel
                    selected: header.filter === modelData.filter
                    onClicked: header.filterChosen(modelData.filter)
                }
            }
        }
    }
}
