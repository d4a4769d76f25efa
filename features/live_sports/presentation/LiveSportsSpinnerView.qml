import QtQuick
import Zentaphor

// The live sports page while its first events load.
Item {
    CircularIndicatorLoading {
        objectName: "liveSportsSpinner"
        anchors.centerIn: parent
    }
}
