import QtQuick
import QtQuick.Controls
import Zentaphor

// The page of /live-sports: the header, the sport chips and the events, in sections (live first, then one
// per sport) or, for a chosen sport, as a grid; a card opens the sheet of its feeds. Pull down to refresh.
Item {
    id: screen
    objectName: "liveSportsScreen"

    property RouteScope route: null
    // The route's LiveSportsFace.
    property LiveSportsFace face: route ? route.face as LiveSportsFace : null

    readonly property int status: face ? face.status : LoadStatus.Initial
    readonly property string selectedSport: face ? face.selectedSport : ""
    readonly property int eventCount: face ? face.events.count : 0
    // "spinner", "empty", "grid" or "sections".
    readonly property string contentMode: status === LoadStatus.Loading && eventCount === 0 ? "spinner"
                                          : (eventCount === 0 ? "empty"
                                          : (status === LoadStatus.Loaded && selectedSport !== "" ? "grid" : "sections"))
    readonly property alias streamSheet: sheet
    // "All Sports", then the ten sports: [{id, label, emoji}].
    readonly property var chipModel: {
        const chips = [{id: "", label: "All Sports", emoji: "⚡"}]
        const categories = face ? face.categories : []
        for (let i = 0; i < categories.length; ++i)
            chips.push(categories[i])
        return chips
    }
    readonly property real restHeight: Math.max(200, flick.height - content.y)

    function openEventStreams(event) {
        sheet.event = event
        sheet.open()
    }

    Component.onCompleted: {
        if (face)
            face.load()
    }

    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
    }

    StreamSelectionSheet {
        id: sheet
    }

    Flickable {
        id: flick
        objectName: "liveSportsList"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.height
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.DragAndOvershootBounds
        onDragEnded: {
            if (contentY < -80 && screen.face)
                screen.face.refresh()
        }

        Column {
            id: column
            width: flick.width

            // Header: icon and title, and the activity pill.
            Item {
                width: parent.width
                height: 64
                Row {
                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        font.family: "Material Icons"
                        font.pixelSize: 28
                        color: AppTheme.primary
                        text: "sports"
                    }
                    Text {
                        objectName: "liveSportsTitle"
                        anchors.verticalCenter: parent.verticalCenter
                        color: AppTheme.textPrimary
                        font.pixelSize: 24
                        font.weight: Font.ExtraBold
                        text: "Live Sports"
                    }
                }
                Rectangle {
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: pill.implicitWidth + 20
                    height: 28
                    radius: 14
                    color: AppTheme.surfaceContainer
                    border.color: Qt.alpha(AppTheme.outline, 0.3)
                    Row {
                        id: pill
                        anchors.centerIn: parent
                        spacing: 6
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 8
                            height: 8
                            radius: 4
                            color: "#E53935"
                        }
                        Text {
                            color: AppTheme.textPrimary
                            font.pixelSize: 12
                            font.weight: Font.DemiBold
                            text: "250+ Active"
                        }
                    }
                }
            }

            // The sport chips: "All Sports", then the ten sports.
            ListView {
                id: chips
                objectName: "sportChips"
                width: parent.width
                height: 42
                orientation: ListView.Horizontal
                spacing: 8
                leftMargin: 16
                rightMargin: 16
                clip: true
                model: screen.chipModel
                delegate: Rectangle {
                    id: chip
                    required property var modelData
                    readonly property bool selected: modelData.id === ""
                        ? screen.status !== LoadStatus.Loaded || screen.selectedSport === ""
                        : screen.status === LoadStatus.Loaded && screen.selectedSport === modelData.id
                    objectName: "chip_" + (modelData.id === "" ? "all" : modelData.id)
                    width: chipLabel.implicitWidth + 28
                    height: 42
                    radius: 21
                    color: selected ? AppTheme.primary : AppTheme.surfaceContainer
                    border.width: selected ? 0 : 1
                    border.color: Qt.alpha(AppTheme.outline, 0.3)
                    Behavior on color { ColorAnimation { duration: 200 } }
                    Text {
                        id: chipLabel
                        anchors.centerIn: parent
                        color: chip.selected ? AppTheme.onPrimary : AppTheme.textPrimary
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                        text: chip.modelData.emoji + " " + chip.modelData.label
                        Behavior on color { ColorAnimation { duration: 200 } }
                    }
                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                    TapHandler {
                        onTapped: {
                            if (screen.face)
                                screen.face.selectSport(chip.modelData.id)
                        }
                    }
                }
            }

            Item {
                width: 1
                height: 16
            }

            Item {
                id: content
                width: parent.width
                height: loader.height
                Loader {
                    id: loader
                    width: parent.width
                    sourceComponent: screen.contentMode === "spinner" ? spinnerView
                                     : screen.contentMode === "empty" ? emptyView
                                     : screen.contentMode === "grid" ? gridView : sectionsView
                }
            }
        }
    }

    Component {
        id: spinnerView
        Item {
            height: screen.restHeight
            CircularIndicatorLoading {
                objectName: "liveSportsSpinner"
                anchors.centerIn: parent
            }
        }
    }

    component EmptyView: Item {
        objectName: "_EmptyView"
        Column {
            anchors.centerIn: parent
            spacing: 12
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                font.family: "Material Icons"
                font.pixelSize: 56
                color: Qt.alpha(AppTheme.textSecondary, 0.4)
                text: "sports_score"
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                color: AppTheme.textSecondary
                font.pixelSize: 15
                font.weight: Font.Medium
                text: "No Events Available"
            }
        }
    }

    Component {
        id: emptyView
        EmptyView {
            height: screen.restHeight
        }
    }

    // The chosen sport's events: columns at most 340 wide, cells 240 high, 14 apart.
    Component {
        id: gridView
        Item {
            id: gridArea
            readonly property real usable: width - 32
            readonly property int columns: Math.max(1, Math.ceil(usable / (340 + 14)))
            readonly property real cellWidth: (usable - 14 * (columns - 1)) / columns
            height: grid.height + 100
            Grid {
                id: grid
                objectName: "eventGrid"
                x: 16
                columns: gridArea.columns
                spacing: 14
                Repeater {
                    model: screen.face ? screen.face.events : null
                    delegate: LiveSportsEventCard {
                        required property int index
                        width: gridArea.cellWidth
                        height: 240
                        event: screen.face.events.get(index)
                        onTapped: screen.openEventStreams(event)
                    }
                }
            }
        }
    }

    // Live events first, then one section per sport; each a heading with its count over a row of cards.
    Component {
        id: sectionsView
        Column {
            objectName: "eventSections"
            Repeater {
                model: screen.face ? screen.face.sections : []
                delegate: Column {
                    id: section
                    required property var modelData
                    required property int index
                    objectName: "section_" + index
                    width: parent.width
                    Item {
                        width: parent.width
                        height: heading.implicitHeight
                        Text {
                            id: heading
                            objectName: "sectionTitle"
                            anchors.left: parent.left
                            anchors.leftMargin: 16
                            color: AppTheme.textPrimary
                            font.pixelSize: 18
                            font.weight: Font.ExtraBold
                            textFormat: Text.PlainText
                            text: section.modelData.title
                        }
                        Text {
                            objectName: "sectionCount"
                            anchors.right: parent.right
                            anchors.rightMargin: 16
                            anchors.verticalCenter: heading.verticalCenter
                            color: AppTheme.textSecondary
                            font.pixelSize: 12
                            textFormat: Text.PlainText
                            text: section.modelData.events.length + " events"
                        }
                    }
                    Item {
                        width: 1
                        height: 10
                    }
                    ListView {
                        objectName: "sectionRow"
                        width: parent.width
                        height: 235
                        orientation: ListView.Horizontal
                        spacing: 12
                        leftMargin: 16
                        rightMargin: 16
                        clip: true
                        model: section.modelData.events
                        delegate: LiveSportsEventCard {
                            required property var modelData
                            width: 260
                            height: 235
                            event: modelData
                            onTapped: screen.openEventStreams(modelData)
                        }
                    }
                    Item {
                        width: 1
                        height: 24
                    }
                }
            }
            Item {
                width: 1
                height: 100
            }
        }
    }
}
