import QtQuick
import Zentaphor

// What a location shows when no route matches it or its page cannot be built.
Item {
    id: errorPage

    required property RouteScope route

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 640)
        spacing: 12

        Text {
            objectName: "errorTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            color: "#FF6B6B"
            font.pixelSize: 24
            font.bold: true
            textFormat: Text.PlainText
            text: "Page not found"
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            color: "#9A9F9E"
            font.pixelSize: 15
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            text: errorPage.route.error
        }
        Rectangle {
            objectName: "errorBack"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: true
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
