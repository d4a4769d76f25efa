pragma ComponentBehavior: Bound

import QtQuick
import Zentaphor

// The head of the person page on a television: the picture, the name and the stacked fact badges, the
// biography in a focusable card, the Known For row and the filter chips in their own D-pad region.
Column {
    id: header

    property PersonDetailsFace face: null
    property int status: LoadStatus.Initial
    // "all", "movies" or "tv".
    property string filter: "all"
    property bool biographyExpanded: false

    signal biographyToggled()
    signal filterChosen(string filter)
    // The biography card took the focus.
    signal biographyFocused()

    topPadding: 24
    bottomPadding: 24
    spacing: 28

    Row {
        spacing: 24
        PersonProfilePicture {
            width: 120
            height: 175
            radius: 14
            television: true
            url: header.face ? header.face.profileUrl : ""
        }
        Column {
            width: header.width - 144
            spacing: 6
            Text {
                objectName: "personName"
                width: parent.width
                bottomPadding: 6
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: "white"
                font.pixelSize: 34
                font.weight: Font.ExtraBold
                text: header.face ? header.face.name : ""
            }
            Repeater {
                model: header.face ? header.face.facts : []
                delegate: PersonFactBadge {
                    required property var modelData
                    television: true
                    label: modelData.label
                    value: modelData.value
                    maximumWidth: header.width - 144
                }
            }
        }
    }

    Rectangle {
        id: biographyCard
        objectName: "biographyCard"
        readonly property bool focused: DpadFocus.focused
        readonly property bool pageLoaded: header.status === LoadStatus.Loaded
        width: parent.width
        height: biographyColumn.implicitHeight + 32
        radius: 16
        visible: header.face !== null && header.face.biography !== ""
        color: focused ? AppTheme.surfaceContainer : AppTheme.surface
        border.width: focused ? 2 : 1
        border.color: focused ? AppTheme.primary : Qt.rgba(1, 1, 1, 0.24)
        DpadFocus.focusable: true
        DpadFocus.onSelected: header.biographyToggled()
        DpadFocus.onFocusedChanged: if (DpadFocus.focused) header.biographyFocused()

        function takeFocus() {
            if (pageLoaded && visible)
                DpadFocus.requestFocus()
        }
        onPageLoadedChanged: if (pageLoaded) biographyFocusLater.restart()
        Component.onCompleted: if (pageLoaded) biographyFocusLater.restart()
        Timer {
            id: biographyFocusLater
            interval: 0
            onTriggered: biographyCard.takeFocus()
        }

        Column {
            id: biographyColumn
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 8
            Text {
                objectName: "biographyHeading"
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 20
                font.weight: Font.Bold
                text: "Biography"
            }
            Text {
                objectName: "biographyText"
                width: parent.width
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: header.biographyExpanded ? 100000 : 3
                elide: Text.ElideRight
                lineHeight: 1.3
                color: Qt.rgba(1, 1, 1, 0.75)
                font.pixelSize: 16
                text: header.face ? (header.biographyExpanded ? header.face.biography : header.face.biographyPreview) : ""
            }
            Text {
                objectName: "biographyToggle"
                textFormat: Text.PlainText
                color: AppTheme.primary
                font.pixelSize: 15
                font.weight: Font.Bold
                text: header.biographyExpanded ? "Show Less" : "Read More"
            }
        }
    }

    Column {
        objectName: "knownForSection"
        width: parent.width
        spacing: 12
        visible: header.face !== null && header.face.knownFor.count > 0
        Text {
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 22
            font.weight: Font.ExtraBold
            text: "Known For"
        }
        ListView {
            objectName: "knownForRow"
            width: parent.width
            height: 260
            orientation: ListView.Horizontal
            spacing: 16
            boundsBehavior: Flickable.StopAtBounds
            model: header.face ? header.face.knownFor : null
            delegate: MediaPosterTile {
                id: knownForTile
                required property var model
                required property int index
                objectName: "knownForTile_" + index
                width: 140
                television: true
                item: header.face.media(model.key)
                isFocused: DpadFocus.focused
                DpadFocus.focusable: true
                DpadFocus.onSelected: knownForTile.open()
            }
        }
    }

    Row {
        objectName: "tv_person_filters"
        spacing: 12
        DpadFocus.region: "tv_person_filters"
        Repeater {
            model: header.face ? header.face.filters : []
            delegate: Rectangle {
                id: chip
                required property var modelData
                readonly property bool focused: DpadFocus.focused
                readonly property bool selected: header.filter === modelData.filter
                objectName: "chip_" + modelData.filter
                width: chipText.implicitWidth + 36
                height: 40
                radius: 20
                color: focused ? "white" : selected ? AppTheme.primary : AppTheme.surface
                border.width: 1.5
                border.color: focused ? "white" : Qt.rgba(1, 1, 1, 0.24)
                DpadFocus.focusable: true
                DpadFocus.onSelected: header.filterChosen(modelData.filter)
                Text {
                    id: chipText
                    objectName: "chipText"
                    anchors.centerIn: parent
                    textFormat: Text.PlainText
                    font.pixelSize: 15
                    font.weight: chip.selected || chip.focused ? Font.Bold : Font.Medium
                    color: chip.focused ? "black" : chip.selected ? AppTheme.onPrimary : "white"
                    text: chip.modelData.label
                }
            }
        }
    }
}
