import QtQuick
import Zentaphor

// The home page for wide windows: a 500-high hero slider, the genre chips, the continue-watching row (all of
// it) and the catalogue rows, each a row with arrow buttons. Spinner while loading, the message on failure.
Item {
    id: screen
    objectName: "DesktopHomeScreen"

    // Null only while the page is being made.
    required property HomeFace face
    readonly property int status: face ? face.status : LoadStatus.Initial
    readonly property bool loaded: status === LoadStatus.Loaded
    readonly property alias page: page
    readonly property alias heroSlider: heroSlider
    readonly property HomeMetrics metrics: DesktopHomeMetrics {}
    readonly property real sideInset: metrics.sideInset

    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
    }

    CircularIndicatorLoading {
        objectName: "homeLoading"
        anchors.centerIn: parent
        visible: screen.status === LoadStatus.Initial || screen.status === LoadStatus.Loading
    }

    Text {
        objectName: "homeErrorMessage"
        anchors.centerIn: parent
        width: Math.min(parent.width - 96, 720)
        visible: screen.status === LoadStatus.Error
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: screen.face ? screen.face.errorMessage : ""
        textFormat: Text.PlainText
        color: AppTheme.textPrimary
        font.pixelSize: 16
    }

    Flickable {
        id: page
        objectName: "desktopHomePage"
        anchors.fill: parent
        visible: screen.loaded
        contentWidth: width
        contentHeight: content.height
        boundsBehavior: Flickable.DragAndOvershootBounds
        flickableDirection: Flickable.VerticalFlick

        // Scrollable even when short.
        Column {
            id: content
            width: page.width
            height: Math.max(implicitHeight, page.height + 1)

            HeroSlider {
                id: heroSlider
                objectName: "_DesktopHeroSlider"
                width: parent.width
                height: 500
                visible: count > 0
                metrics: screen.metrics
                model: screen.face ? screen.face.hero : null
                interval: 8000
                autoAdvance: screen.loaded && count > 0
                pageDelegate: DesktopHeroBackdrop {}
            }

            Item { width: 1; height: 36 }

            DesktopGenreHeader {
                width: parent.width
                face: screen.face
                sideInset: screen.sideInset
            }

            Item { width: 1; height: 36 }

            DesktopMediaCarouselSection {
                objectName: "continueWatchingRow"
                width: parent.width
                visible: items !== null && items.count > 0
                title: "Continue Watching"
                items: screen.face ? screen.face.continueWatching : null
                sideInset: screen.sideInset
                bottomSpace: screen.metrics.rowGap
                isContinueWatching: true
                hasSeeAll: true
                onSeeAllPressed: Routes.openHistory()
            }

            HomeRows {
                width: parent.width
                face: screen.face
                metrics: screen.metrics
            }

            Item { width: 1; height: 120 }
        }
    }
}
