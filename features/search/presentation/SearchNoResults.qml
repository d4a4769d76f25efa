import QtQuick
import Zentaphor

// Nothing found: a round badge with the search-off icon, the message and, when given, a hint under it.
Column {
    id: empty
    objectName: "searchNoResults"

    property string message
    property string hint

    spacing: 16

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 96
        height: 96
        radius: 48
        color: AppTheme.surfaceContainer
        Text {
            anchors.centerIn: parent
            font.family: "Material Icons"
            font.pixelSize: 44
            color: AppTheme.textSecondary
            text: "search_off"
        }
    }
    Text {
        objectName: "noResultsText"
        width: empty.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        font.pixelSize: 17
        font.weight: Font.DemiBold
        color: AppTheme.textPrimary
        textFormat: Text.PlainText
        text: empty.message
    }
    Text {
        objectName: "noResultsHint"
        visible: empty.hint !== ""
        width: empty.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        font.pixelSize: 14
        color: AppTheme.textSecondary
        textFormat: Text.PlainText
        text: empty.hint
    }
}
