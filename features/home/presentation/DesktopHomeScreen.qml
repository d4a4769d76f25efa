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
    readonly property real sideInset: 48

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
                model: screen.face ? screen.face.hero : null
                interval: 8000
                autoAdvance: screen.loaded && count > 0
                pageDelegate: DesktopHeroBackdrop {}

                HeroDots {
                    objectName: "heroDots"
                    anchors.right: parent.right
                    anchors.rightMargin: 48
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 28
                    count: heroSlider.count
                    currentIndex: heroSlider.currentIndex
                    dotWidth: 8
                    currentWidth: 32
                    dotHeight: 6
                }
            }

            Item { width: 1; height: 36 }

            DesktopGenreHeader {
                width: parent.width
                genres: screen.face ? screen.face.genres : []
                selectedGenreId: screen.face ? screen.face.selectedGenreId : undefined
                sideInset: screen.sideInset
                onGenreSelected: (genreId) => screen.face.selectGenre(genreId)
            }

            Item { width: 1; height: 36 }

            DesktopMediaCarouselSection {
                objectName: "continueWatchingRow"
                width: parent.width
                visible: items !== null && items.count > 0
                title: "Continue Watching"
                items: screen.face ? screen.face.continueWatching : null
                sideInset: screen.sideInset
                isContinueWatching: true
                hasSeeAll: true
                onSeeAllPressed: Routes.openHistory()
            }
            Item {
                width: 1
                height: 36
                visible: screen.face ? screen.face.continueWatching.count > 0 : false
            }

            DesktopMediaCarouselSection {
                objectName: "row_trending"
                width: parent.width
                visible: items ? items.count > 0 : false
                title: "Trending Movies"
                items: screen.face ? screen.face.trending : null
                sideInset: screen.sideInset
            }
            Item {
                width: 1
                height: 36
                visible: screen.face ? screen.face.trending.count > 0 : false
            }
            DesktopMediaCarouselSection {
                objectName: "row_indiaTopMovies"
                width: parent.width
                visible: items ? items.count > 0 : false
                title: "India's Top Movies"
                items: screen.face ? screen.face.indiaTopMovies : null
                sideInset: screen.sideInset
            }
            Item {
                width: 1
                height: 36
                visible: screen.face ? screen.face.indiaTopMovies.count > 0 : false
            }
            DesktopMediaCarouselSection {
                objectName: "row_popularMovies"
                width: parent.width
                visible: items ? items.count > 0 : false
                title: "Popular Movies"
                items: screen.face ? screen.face.popularMovies : null
                sideInset: screen.sideInset
            }
            Item {
                width: 1
                height: 36
                visible: screen.face ? screen.face.popularMovies.count > 0 : false
            }
            DesktopMediaCarouselSection {
                objectName: "row_popularSeries"
                width: parent.width
                visible: items ? items.count > 0 : false
                title: "Top TV Series"
                items: screen.face ? screen.face.popularSeries : null
                sideInset: screen.sideInset
            }

            Item { width: 1; height: 120 }
        }
    }
}
