import QtQuick
import Zentaphor

// One hero page of the television home: the backdrop, the title's facts and two focusable cells, "Watch Now"
// and the watchlist toggle. Reads a row of the home face's hero model.
Item {
    id: hero
    required property string title
    required property string posterUrl
    required property string backdropUrl
    required property string typeLabel
    required property string year
    required property string rating
    property bool isCurrent: false
    // The home face (checkWatchlist / watchlistAnswered) and the title's id: the page asks once, when made,
    // whether the title is in the watchlist.
    property HomeFace face: null
    property var mediaId: undefined
    // Whether the title is in the watchlist; flipped at once by the watchlist cell.
    property bool inWatchlist: false
    property bool asked: false
    function ask() {
        if (asked || !face || mediaId === undefined)
            return
        asked = true
        face.checkWatchlist(mediaId)
    }
    onFaceChanged: ask()
    onMediaIdChanged: ask()
    Connections {
        target: hero.face
        ignoreUnknownSignals: true
        function onWatchlistAnswered(mediaId, answer) {
            if (hero.mediaId !== undefined && Number(mediaId) === Number(hero.mediaId))
                hero.inWatchlist = answer
        }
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
    Component.onCompleted: {
        ask()
        offerFirstFocus()
    }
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
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: Qt.rgba(AppTheme.background.r, AppTheme.background.g, AppTheme.background.b, 0.2) }
            GradientStop { position: 0.4; color: "transparent" }
            GradientStop { position: 0.8; color: Qt.rgba(AppTheme.background.r, AppTheme.background.g, AppTheme.background.b, 0.85) }
            GradientStop { position: 1.0; color: AppTheme.background }
        }
    }

    Column {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 48
        anchors.rightMargin: 48
        anchors.bottomMargin: 36
        spacing: 0

        Row {
            spacing: 10
            Rectangle {
                width: badge.implicitWidth + 16
                height: 24
                radius: 6
                color: Qt.rgba(0, 0, 0, 0.55)
                Row {
                    id: badge
                    anchors.centerIn: parent
                    spacing: 4
                    Text { text: "star"; font.family: "Material Icons"; font.pixelSize: 14; color: "#FFC107"
                        anchors.verticalCenter: parent.verticalCenter }
                    Text { text: hero.rating; textFormat: Text.PlainText; color: "white"; font.pixelSize: 13
                        font.bold: true; anchors.verticalCenter: parent.verticalCenter }
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: hero.typeLabel + " • " + hero.year
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.7)
                font.pixelSize: 14
            }
        }
        Item { width: 1; height: 8 }
        Text {
            width: parent.width
            text: hero.title.length > 0 ? hero.title : "Untitled"
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: "white"
            font.pixelSize: 32
            font.weight: Font.Black
        }
        Item { width: 1; height: 16 }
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
