pragma ComponentBehavior: Bound

import QtQuick
import Zentaphor

// The person's fact badges: side by side, wrapping, or one under the other where the layout gives them no width
// of their own.
Flow {
    id: facts

    required property PersonDetailsFace face
    required property PersonMetrics metrics
    readonly property bool stacked: metrics.factWidth <= 0

    objectName: "badges"
    spacing: metrics.factSpacing

    Repeater {
        model: facts.face ? facts.face.facts : []
        delegate: Item {
            id: fact
            required property var modelData
            width: facts.stacked ? facts.width : badge.width + 2
            height: badge.height
            PersonFactBadge {
                id: badge
                television: facts.metrics.television
                label: fact.modelData.label
                value: fact.modelData.value
                maximumWidth: facts.stacked ? facts.width : facts.metrics.factWidth
            }
        }
    }
}
