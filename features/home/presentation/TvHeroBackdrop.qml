import QtQuick
import Zentaphor

// One hero page of the television home: the backdrop, the title's facts and two focusable cells, "Watch Now"
// and the watchlist toggle. Reads a row of the home face's hero model.
Item {
    id: hero
    required property string posterUrl
    required property string backdropUrl
    required property string typeLine
    required property string heading
    required property string rating
    property bool isCurrent: false
    // The home face (checkWatchlist / watchlistAnswered) and the title's id: the page asks once, when made,
    // whether the title is in the watchlist.
    property HomeFace face: null
    property var mediaId: undefined
    // Whether the title is in the watchlist; flipped at once by the watchlist cell.
    property alias inWatchlist: watchlist.inWatchlist
    property HomeMetrics metrics: TvHomeMetrics {}
    HeroWatchlist {
        id: watchlist
        face: hero.face
        mediaId: hero.mediaId
    }
    signal watchNow()
    signal toggleWatchlist()
    signal focusEntered()

    // The current page's "Watch Now" takes the focus once, when the page is first shown, wherever the focus
    // was (the header may hold it while the home loads).
    property bool firstFocusTaken: false
    function offerFirstFocus() {
        if (!firstFocusTaken && isCurrent && visible)
            firstFocus.restart()
    }
    onVisibleChanged: offerFirstFocus()
    onIsCurrentChanged: offerFirstFocus()
    Component.onCompleted: offerFirstFocus()
    Timer {
        id: firstFocus
        interval: 0
        onTriggered: {
            if (hero.firstFocusTaken || !hero.isCurrent || !hero.visible)
                return
            hero.firstFocusTaken = watchNowCell.DpadFocus.requestFocus()
        }
    }

    clip: true

    Rectangle {
        anchors.fill: parent
        color: AppTheme.surfaceContainer
    }
    NetworkImage {
        anchors.fill: parent
        url: hero.backdropUrl.length > 0 ? hero.backdropUrl : hero.posterUrl
        fillMode: Image.PreserveAspectCrop
    }
    HeroShade {
        anchors.fill: parent
        metrics: hero.metrics
    }

    HeroInfo {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 48
        anchors.rightMargin: 48
        anchors.bottomMargin: 36
        metrics: hero.metrics
        rating: hero.rating
        typeLine: hero.typeLine
        heading: hero.heading

        Row {
            spacing: 14
            Rectangle {
                id: watchNowCell
                objectName: "watchNow"
                readonly property bool focused: DpadFocus.focused
                width: watchNowRow.implicitWidth + 40
                height: 48
                radius: 12
                color: focused ? "white" : Qt.rgba(1, 1, 1, 0.7)
                border.width: focused ? 2 : 0
                border.color: "white"
                DpadFocus.focusable: true
                DpadFocus.autoFocus: hero.isCurrent
                DpadFocus.onSelected: hero.watchNow()
                DpadFocus.onFocusedChanged: if (DpadFocus.focused) hero.focusEntered()
                Row {
                    id: watchNowRow
                    anchors.centerIn: parent
                    spacing: 8
                    Text { text: "play_arrow"; font.family: "Material Icons"; font.pixelSize: 24; color: "black"
                        anchors.verticalCenter: parent.verticalCenter }
                    Text { text: "Watch Now"; textFormat: Text.PlainText; color: "black"; font.pixelSize: 15
                        font.weight: Font.ExtraBold; anchors.verticalCenter: parent.verticalCenter }
                }
            }
            Rectangle {
                id: watchlistCell
                objectName: "watchlistCell"
                readonly property bool focused: DpadFocus.focused
                width: 48
                height: 48
                radius: 24
                color: focused ? "white" : Qt.rgba(0, 0, 0, 0.54)
                border.width: focused ? 2 : 1
                border.color: focused ? "white" : Qt.rgba(1, 1, 1, 0.3)
                DpadFocus.focusable: true
                DpadFocus.onSelected: {
                    hero.inWatchlist = !hero.inWatchlist
                    hero.toggleWatchlist()
                }
                DpadFocus.onFocusedChanged: if (DpadFocus.focused) hero.focusEntered()
                Text {
                    anchors.centerIn: parent
                    text: hero.inWatchlist ? "bookmark" : "bookmark_border"
                    font.family: "Material Icons"
                    font.pixelSize: 22
                    color: watchlistCell.focused ? "black" : "white"
                }
            }
        }
    }
}
