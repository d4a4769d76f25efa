import QtQuick
import Zentaphor

// The page of a route whose screen has not been built: it names the route, its location and the values the
// page received.
Item {
    id: placeholder

    required property RouteScope route

    function describe(value) {
        if (value === undefined || value === null)
            return "none"
        if (typeof value === "object" && value.title !== undefined)
            return value.title + " (" + value.mediaType + " " + value.id + ")"
        return String(value)
    }

    readonly property var rows: {
        const result = []
        const values = route.arguments
        for (const key in values)
            result.push(key + ": " + describe(values[key]))
        return result
    }

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 640)
        spacing: 12

        Text {
            objectName: "placeholderTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            color: "#9A9F9E"
            font.pixelSize: 24
            font.bold: true
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            text: placeholder.route.screen
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            color: "#9A9F9E"
            font.pixelSize: 15
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            text: (placeholder.route.name !== "" ? placeholder.route.name + " · " : "") + placeholder.route.location
        }
        Repeater {
            model: placeholder.rows
            Text {
                required property string modelData
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                color: "#9A9F9E"
                font.pixelSize: 13
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                text: modelData
            }
        }
        Rectangle {
            objectName: "placeholderBack"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: !placeholder.route.branchRoot
            width: 120
            height: 44
            radius: 18
            color: DpadFocus.focused ? "#F1F3F2" : "#17211A"
            DpadFocus.focusable: visible
            DpadFocus.onSelected: AppRouter.pop()

            Text {
                anchors.centerIn: parent
                color: parent.DpadFocus.focused ? "#050806" : "#F1F3F2"
                font.pixelSize: 15
                textFormat: Text.PlainText
                text: "Back"
            }
        }
    }
}
