import QtQuick
import Zentaphor

// One fact of the person header: the label, ": " and the value on one line, cut with an ellipsis.
Rectangle {
    id: badge
    objectName: "personFactBadge"

    property string label
    property string value
    // The widest the badge may grow.
    property real maximumWidth: 400
    property bool television: false

    implicitWidth: Math.min(maximumWidth, factText.implicitWidth + 24)
    implicitHeight: factText.implicitHeight + 12
    radius: 10
    color: television ? Qt.rgba(1, 1, 1, 0.08) : AppTheme.surfaceElevated
    border.width: 1
    border.color: television ? Qt.rgba(1, 1, 1, 0.16) : Qt.alpha(AppTheme.outline, 0.4)

    Text {
        id: factText
        objectName: "factText"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.PlainText
        maximumLineCount: 1
        elide: Text.ElideRight
        font.pixelSize: badge.television ? 15 : 13
        color: badge.television ? "white" : AppTheme.textPrimary
        text: badge.label + ": " + badge.value
    }
}
