import QtQuick

// The television seek badge: "+10s" forward or "-10s" backward on a dark pill.
Rectangle {
    id: badge
    property bool forward: true
    objectName: forward ? "seekForwardBadge" : "seekBackBadge"
    width: row.implicitWidth + 40
    height: row.implicitHeight + 24
    radius: 24
    color: Qt.rgba(0, 0, 0, 0.65)
    border.color: Qt.rgba(1, 1, 1, 0.2)
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        PlayerGlyph {
            anchors.verticalCenter: parent.verticalCenter
            name: badge.forward ? "fastforward" : "rewind"
            size: 24
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: badge.forward ? "+10s" : "-10s"
            color: "white"
            font.pointSize: 14
            font.bold: true
        }
    }
}
