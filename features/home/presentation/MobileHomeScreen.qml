import QtQuick
import Zentaphor

// The home page for narrow windows: a collapsing header with the hero slider, pinned genre chips, the first
// five continue-watching cards and the catalogue rows, with pull-to-refresh. A shimmer skeleton while loading,
// the word "Error" on failure; the kinds cross-fade in 350 ms, a new loaded state updates the page in place.
Item {
    id: screen
    objectName: "MobileHomeScreen"

    // Null only while the page is being made.
    required property HomeFace face
    readonly property int status: face ? face.status : LoadStatus.Initial
    // "home_loading", "home_loaded" or "home_error".
    readonly property string kind: status === LoadStatus.Loaded ? "home_loaded" : status === LoadStatus.Error ? "home_error"
                                                                                           : "home_loading"
    readonly property int sideInset: HomeViewRules.mobileSideInset(width, height)
    readonly property HomeMetrics metrics: MobileHomeMetrics { sideInset: screen.sideInset }
    readonly property real expandedHeight: 390
    readonly property real collapsedHeight: 56
    // How far down the page must be pulled for a refresh.
    property real refreshDistance: 80
    readonly property alias page: page
    readonly property alias heroSlider: heroSlider
    readonly property alias shimmer: shimmer

    ShimmerAnimation {
        id: shimmer
        running: screen.visible && screen.kind === "home_loading"
    }

    // A pull released past the distance sends one refresh; the indicator closes at once.
    function releasePull(distance) {
        if (screen.status === LoadStatus.Loaded && distance >= refreshDistance && face)
            face.refresh()
    }

    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
    }

    // --- loading -------------------------------------------------------------------------------------------
    Loader {
        id: loadingView
        objectName: "home_loading"
        anchors.fill: parent
        opacity: screen.kind === "home_loading" ? 1 : 0
        active: opacity > 0
        visible: active
        Behavior on opacity {
            NumberAnimation { duration: 350 }
        }
        sourceComponent: HomeLoadingShimmer {}
        onLoaded: item.animation = shimmer
    }

    // --- error ---------------------------------------------------------------------------------------------
    Item {
        id: errorView
        objectName: "home_error"
        anchors.fill: parent
        opacity: screen.kind === "home_error" ? 1 : 0
        visible: opacity > 0
        Behavior on opacity {
            NumberAnimation { duration: 350 }
        }
        Text {
            anchors.centerIn: parent
            text: "Error"
            textFormat: Text.PlainText
            color: AppTheme.textPrimary
            font.pixelSize: 16
        }
    }

    // --- loaded --------------------------------------------------------------------------------------------
    Item {
        id: loadedView
        objectName: "home_loaded"
        anchors.fill: parent
        opacity: screen.kind === "home_loaded" ? 1 : 0
        visible: opacity > 0
        Behavior on opacity {
            NumberAnimation { duration: 350 }
        }

        readonly property real headerHeight: Math.max(screen.collapsedHeight, screen.expandedHeight - page.contentY)
        readonly property real pull: Math.max(0, -page.contentY)

        Flickable {
            id: page
            objectName: "mobileHomePage"
            anchors.fill: parent
            contentWidth: width
            // Scrollable even when short.
            contentHeight: Math.max(screen.expandedHeight + 48 + content.height, height + 1)
            boundsBehavior: Flickable.DragAndOvershootBounds
            flickableDirection: Flickable.VerticalFlick
            onDraggingChanged: {
                if (!dragging)
                    screen.releasePull(loadedView.pull)
            }

            Column {
                id: content
                y: screen.expandedHeight + 48
                width: page.width

                Item { width: 1; height: 16 }

                ContinueWatchingSection {
                    width: parent.width
                    visible: items ? items.count > 0 : false
                    items: screen.face ? screen.face.continueWatching : null
                    sideInset: screen.sideInset
                    bottomPadding: screen.metrics.rowGap
                }

                HomeRows {
                    width: parent.width
                    face: screen.face
                    metrics: screen.metrics
                }

                Item { width: 1; height: 120 }
            }
        }

        // The collapsing header: the hero slider under the brand badge and the search button.
        Rectangle {
            id: header
            objectName: "collapsingHeader"
            width: parent.width
            height: loadedView.headerHeight
            color: AppTheme.background
            clip: true

            HeroSlider {
                id: heroSlider
                objectName: "_MobileHeroSlider"
                width: parent.width
                height: Math.max(screen.expandedHeight, header.height)
                // Parallax while collapsing; a pull stretches it.
                y: Math.min(0, (header.height - screen.expandedHeight) / 2)
                opacity: Math.max(0, Math.min(1, (header.height - screen.collapsedHeight)
                                                  / (screen.expandedHeight - screen.collapsedHeight - 80)))
                visible: count > 0
                metrics: screen.metrics
                model: screen.face ? screen.face.hero : null
                interval: 9000
                autoAdvance: count > 0
                face: screen.face
                pageDelegate: MobileHeroBackdrop {}
            }

            Item {
                width: parent.width
                height: screen.collapsedHeight

                Rectangle {
                    objectName: "brandBadge"
                    x: screen.sideInset
                    anchors.verticalCenter: parent.verticalCenter
                    width: brand.implicitWidth + 20
                    height: 34
                    radius: 14
                    color: Qt.rgba(0, 0, 0, 0.35)
                    border.width: 1
                    border.color: Qt.rgba(1, 1, 1, 0.15)
                    Row {
                        id: brand
                        anchors.centerIn: parent
                        spacing: 6
                        Image {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 20
                            height: 20
                            source: "qrc:/qt/qml/Zentaphor/assets/logo.png"
                            fillMode: Image.PreserveAspectFit
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Zentaphor"
                            textFormat: Text.PlainText
                            color: "white"
                            font.pixelSize: 14
                            font.weight: Font.ExtraBold
                            font.letterSpacing: 0.5
                        }
                    }
                }

                TopActionButton {
                    objectName: "_TopActionButton"
                    anchors.right: parent.right
                    anchors.rightMargin: screen.sideInset
                    anchors.verticalCenter: parent.verticalCenter
                    icon: "search"
                    onActivated: Routes.showSearchTab()
                }
            }
        }

        // The genre chips, pinned under the collapsed header.
        StickyCategoryHeader {
            objectName: "_StickyCategoryHeaderDelegate"
            y: loadedView.headerHeight
            width: parent.width
            face: screen.face
            sideInset: screen.sideInset
        }

        // Pull-to-refresh indicator.
        Rectangle {
            objectName: "refreshIndicator"
            anchors.horizontalCenter: parent.horizontalCenter
            y: screen.collapsedHeight + Math.min(loadedView.pull, screen.refreshDistance) * 0.6
            width: 40
            height: 40
            radius: 20
            color: AppTheme.surfaceContainer
            visible: page.dragging && loadedView.pull > 4
            opacity: Math.min(1, loadedView.pull / screen.refreshDistance)

            Canvas {
                id: arc
                anchors.fill: parent
                anchors.margins: 9
                readonly property real fraction: Math.min(1, loadedView.pull / screen.refreshDistance)
                onFractionChanged: requestPaint()
                onPaint: {
                    const ctx = getContext("2d")
                    ctx.reset()
                    ctx.lineWidth = 2.5
                    ctx.strokeStyle = AppTheme.primary
                    ctx.beginPath()
                    ctx.arc(width / 2, height / 2, width / 2 - 2, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * fraction * 0.85)
                    ctx.stroke()
                }
            }
        }
    }
}
