import QtQuick
import Zentaphor

// Grips along the edges of the frameless window that start the window system's resize.
Item {
    id: edges
    objectName: "windowResizeEdges"
    property int grip: 6
    z: 1000

    component Grip: MouseArea {
        required property string edge
        hoverEnabled: true
        onPressed: DesktopWindow.startResizing(edge)
    }

    Grip { edge: "top"; objectName: "gripTop"; cursorShape: Qt.SizeVerCursor
        x: edges.grip; width: parent.width - 2 * edges.grip; height: edges.grip }
    Grip { edge: "bottom"; objectName: "gripBottom"; cursorShape: Qt.SizeVerCursor
        x: edges.grip; y: parent.height - edges.grip; width: parent.width - 2 * edges.grip; height: edges.grip }
    Grip { edge: "left"; objectName: "gripLeft"; cursorShape: Qt.SizeHorCursor
        y: edges.grip; width: edges.grip; height: parent.height - 2 * edges.grip }
    Grip { edge: "right"; objectName: "gripRight"; cursorShape: Qt.SizeHorCursor
        x: parent.width - edges.grip; y: edges.grip; width: edges.grip; height: parent.height - 2 * edges.grip }
    Grip { edge: "top-left"; cursorShape: Qt.SizeFDiagCursor; width: edges.grip; height: edges.grip }
    Grip { edge: "bottom-right"; cursorShape: Qt.SizeFDiagCursor
        x: parent.width - edges.grip; y: parent.height - edges.grip; width: edges.grip; height: edges.grip }
    Grip { edge: "top-right"; cursorShape: Qt.SizeBDiagCursor
        x: parent.width - edges.grip; width: edges.grip; height: edges.grip }
    Grip { edge: "bottom-left"; cursorShape: Qt.SizeBDiagCursor
        y: parent.height - edges.grip; width: edges.grip; height: edges.grip }
}
