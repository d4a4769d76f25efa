pragma ComponentBehavior: Bound
import QtQuick
import Zentaphor

// Live events first, then one section per sport; each a heading with its count over a row of cards.
Column {
    id: sections
    objectName: "eventSections"

    property LiveSportsFace face: null
    signal eventOpened(var event)

    Repeater {
        model: sections.face ? sections.face.sections : []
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
                    onTapped: sections.eventOpened(modelData)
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
