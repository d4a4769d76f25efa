import QtQuick
import Zentaphor

// A picture from the network through the disk cache: `placeholder` (or nothing) while it loads, `errorView` when
// the address is empty or not http(s) (never asked for) or loading fails, and a fade-in once it is ready.
Item {
    id: root

    property string url
    // Decoding width in pixels (television posters use 200); 0 decodes at full size.
    property int decodeWidth: 0
    property int fillMode: Image.PreserveAspectCrop
    property Component placeholder: null
    property Component errorView: null
    property int fadeDuration: 200
    readonly property bool fetchable: NetworkImages.isFetchable(root.url)
    readonly property int status: root.fetchable ? picture.status : Image.Error
    // The picture itself, for items that draw its texture in their own way.
    readonly property alias image: picture

    Image {
        id: picture
        anchors.fill: parent
        source: root.fetchable ? NetworkImages.source(root.url) : ""
        asynchronous: true
        fillMode: root.fillMode
        sourceSize.width: root.decodeWidth
        opacity: picture.status === Image.Ready ? 1 : 0

        Behavior on opacity {
            NumberAnimation { duration: root.fadeDuration }
        }
    }

    Loader {
        anchors.fill: parent
        active: root.status === Image.Loading && root.placeholder !== null
        sourceComponent: root.placeholder
    }

    Loader {
        objectName: "errorViewLoader"
        anchors.fill: parent
        active: root.status === Image.Error && root.errorView !== null
        sourceComponent: root.errorView
    }
}
