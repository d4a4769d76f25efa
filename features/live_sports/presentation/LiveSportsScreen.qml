pragma ComponentBehavior: Bound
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
                    AppTapHandler {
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
                    source: screen.contentMode === "spinner" ? "LiveSportsSpinnerView.qml"
                            : screen.contentMode === "empty" ? "LiveSportsEmptyView.qml"
                            : screen.contentMode === "grid" ? "LiveSportsEventGrid.qml" : "LiveSportsEventSections.qml"
                    // The spinner and the empty view fill the rest of the page; the event views draw the face.
                    onLoaded: {
                        if ("face" in item)
                            item.face = Qt.binding(() => screen.face)
                        else
                            item.height = Qt.binding(() => screen.restHeight)
                    }
                }
                Connections {
                    target: loader.item
                    ignoreUnknownSignals: true
                    function onEventOpened(event) { screen.openEventStreams(event) }
                }
            }
        }
    }
}
