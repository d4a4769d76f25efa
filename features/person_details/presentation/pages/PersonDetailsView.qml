import QtQuick
import Zentaphor

// What every person layout keeps: the person's face and status, the route's name, the chosen filter and whether
// the biography is open. The layout asks for the person when it is made.
Rectangle {
    id: view

    required property PersonDetailsFace face
    // The layout's sizes and colours, which its sections read.
    required property PersonMetrics metrics
    // The route's name, shown while the person loads.
    property string name: "Cast Member"
    // "all", "movies" or "tv"; kept across reloads of the same layout.
    property string filter: "all"
    property bool biographyExpanded: false
    readonly property int status: face ? face.status : LoadStatus.Initial

    color: AppTheme.background

    Component.onCompleted: if (view.face) view.face.load()
}
