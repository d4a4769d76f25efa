pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Zentaphor

// The mobile search field and its results. Opened with a text (a recent search), it shows it in the field
// and searches it once the first frame is drawn; opened without, it shows whatever the holder has until the
// first keystroke.
Item {
    id: page
    objectName: "activeSearchScreen"

    // Given by the router; its extra, when a text, is the initial query.
    property RouteScope route: null
    property string initialQuery: SearchNavigation.initialQueryOf(route)
    // The application-wide search face.
    property SearchFace face: SearchFace {}
    readonly property int status: face ? face.status : LoadStatus.Initial
    readonly property bool nothingFound: face ? face.nothingFound : false
    readonly property alias field: field
    property bool _initialPending: false

    function _clearSearch() {
        field.clear()
        page.face.changeQuery("")
    }

    component GlassIconButton: Rectangle {
        id: button
        property string icon
        signal clicked()
        width: 42
        height: 42
        radius: 21
        color: Qt.rgba(AppTheme.surfaceElevated.r, AppTheme.surfaceElevated.g, AppTheme.surfaceElevated.b, 0.7)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.12)
        Text {
            anchors.centerIn: parent
            font.family: "Material Icons"
            font.pixelSize: 22
            color: AppTheme.textPrimary
            text: button.icon
        }
        AppTapHandler {
            onTapped: button.clicked()
        }
    }

    component ShimmerBlock: Rectangle {
        radius: 8
        color: AppTheme.surfaceElevated
    }

    Row {
        id: topRow
        x: 16
        y: 16
        width: page.width - 32
        spacing: 12

        GlassIconButton {
            objectName: "_GlassIconButton"
            anchors.verticalCenter: parent.verticalCenter
            icon: "arrow_back"
            onClicked: AppRouter.pop()
        }

        TextField {
            id: field
            objectName: "searchField"
            // No blinking while its tab is hidden, nor after a while without typing (a steady caret then).
            cursorVisible: caret.blinking
            width: topRow.width - 54
            height: 50
            leftPadding: 46
            rightPadding: clearButton.visible ? 46 : 16
            color: AppTheme.textPrimary
            placeholderText: "Search movies, series, actors..."
            placeholderTextColor: AppTheme.textSecondary
            selectionColor: AppTheme.primary
            selectedTextColor: AppTheme.onPrimary
            font.pixelSize: 15
            inputMethodHints: Qt.ImhNoPredictiveText
            background: Rectangle {
                radius: 16
                color: AppTheme.surfaceContainer
            }
            onTextEdited: page.face.changeQuery(text)

            RestingCaret {
                id: caret
                input: field
            }
            Text {
                anchors.left: parent.left
                anchors.leftMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                font.family: "Material Icons"
                font.pixelSize: 22
                color: AppTheme.textSecondary
                text: "search"
            }
            Text {
                id: clearButton
                objectName: "clearButton"
                visible: field.text !== ""
                anchors.right: parent.right
                anchors.rightMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                font.family: "Material Icons"
                font.pixelSize: 20
                color: AppTheme.textSecondary
                text: "close"
                MouseArea { // an item above the field's text input, so the press is its alone
                    anchors.fill: parent
                    preventStealing: true
                    onClicked: page._clearSearch()
                }
            }
        }
    }

    Item {
        id: body
        anchors.top: topRow.bottom
        anchors.topMargin: 16
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        Column {
            objectName: "_SearchListShimmer"
            visible: page.status === LoadStatus.Loading
            x: 16
            width: parent.width - 32
            spacing: 10
            Repeater {
                model: 6
                Row {
                    spacing: 14
                    ShimmerBlock { width: 65; height: 95 }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 10
                        ShimmerBlock { width: 140; height: 16 }
                        ShimmerBlock { width: 90; height: 12 }
                    }
                }
            }
        }

        ListView {
            id: results
            objectName: "searchResults"
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            visible: page.status === LoadStatus.Loaded && !page.nothingFound
            model: visible && page.face ? page.face.results : null
            spacing: 10
            clip: true
            bottomMargin: 120
            delegate: MediaSearchResultCard {
                required property int index
                required mediaType
                required title
                required overview
                required posterUrl
                required year
                required rating
                required voteAverage
                required typeLabel
                width: results.width
                onClicked: page.face.openResult(index)
            }
        }

        SearchNoResults {
            anchors.centerIn: parent
            width: parent.width - 48
            visible: page.status === LoadStatus.Loaded && page.nothingFound
            message: "No results for \"" + (page.face ? page.face.query : "") + "\""
        }
    }

    Connections {
        target: page.Window.window
        enabled: page._initialPending
        function onFrameSwapped() {
            page._initialPending = false
            page.face.changeQuery(page.initialQuery)
        }
    }

    Component.onCompleted: {
        field.text = initialQuery
        field.forceActiveFocus()
        _initialPending = initialQuery !== ""
    }
}
