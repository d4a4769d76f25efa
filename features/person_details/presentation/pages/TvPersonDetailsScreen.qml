import QtQuick
import Zentaphor

// The person page on a television, under the television header: the picture, the name and the stacked
// fact badges, the biography in a focusable card (it takes the focus once the person is loaded, opens and
// closes on select, and brings the page back to the top when focused), the Known For row and the grid of
// focusable posters, and the filter chips in their own D-pad region.
Rectangle {
    id: layout
    objectName: "TvPersonDetailsScreen"

    property PersonDetailsFace face: null
    property int personId: 0
    // "all", "movies" or "tv"; kept across reloads of the same layout.
    property string filter: "all"
    property bool biographyExpanded: false

    readonly property int status: face ? face.status : PersonDetailsFace.Initial
    readonly property real sidePadding: 48
    readonly property real contentTop: 72
    readonly property real usableWidth: Math.max(200, width - 2 * sidePadding)
    readonly property alias grid: grid

    color: AppTheme.background

    function request() {
        if (face)
            face.request(personId)
    }
    function selectFilter(value) {
        filter = value
    }
    // Back to the top of the page, once the current frame is done.
    function scrollToTop() {
        toTopLater.restart()
    }
    Timer {
        id: toTopLater
        interval: 0
        onTriggered: {
            toTop.stop()
            toTop.from = grid.contentY
            toTop.to = grid.originY - grid.topMargin
            toTop.start()
        }
    }

    Component.onCompleted: request()

    NumberAnimation {
        id: toTop
        target: grid
        property: "contentY"
        duration: 200
        easing.type: Easing.OutCubic
    }

    // --- loading: still boxes, in a holder that takes the focus at once -----------------------------------
    Item {
        id: loadingHolder
        objectName: "loadingFocusHolder"
        anchors.fill: parent
        visible: layout.status === PersonDetailsFace.Loading
        DpadFocus.focusable: true
        DpadFocus.autoFocus: true
        onVisibleChanged: if (visible) loadingFocusLater.restart()
        Timer {
            id: loadingFocusLater
            interval: 0
            onTriggered: loadingHolder.DpadFocus.requestFocus()
        }

        readonly property color boxColor: Qt.alpha(AppTheme.surfaceContainer, 0.5)

        Column {
            objectName: "skeleton"
            x: layout.sidePadding
            y: layout.contentTop + 24
            width: layout.usableWidth
            spacing: 28
            Row {
                spacing: 24
                Rectangle { width: 120; height: 175; radius: 14; color: loadingHolder.boxColor }
                Column {
                    spacing: 12
                    topPadding: 12
                    Rectangle { width: 220; height: 28; radius: 6; color: loadingHolder.boxColor }
                    Rectangle { width: 160; height: 18; radius: 6; color: loadingHolder.boxColor }
                    Rectangle { width: 140; height: 18; radius: 6; color: loadingHolder.boxColor }
                }
            }
            Column {
                width: parent.width
                spacing: 12
                Rectangle { width: 120; height: 18; radius: 4; color: loadingHolder.boxColor }
                Rectangle { width: parent.width; height: 14; radius: 4; color: loadingHolder.boxColor }
                Rectangle { width: Math.min(450, parent.width); height: 14; radius: 4; color: loadingHolder.boxColor }
            }
        }
    }

    // --- error -------------------------------------------------------------------------------------------------
    Column {
        objectName: "errorView"
        anchors.centerIn: parent
        width: Math.min(parent.width - 96, 640)
        spacing: 12
        visible: layout.status === PersonDetailsFace.Error

        Text {
            objectName: "errorText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.7)
            font.pixelSize: 18
            text: layout.face ? layout.face.errorMessage : ""
        }
        Rectangle {
            id: retry
            objectName: "retryButton"
            anchors.horizontalCenter: parent.horizontalCenter
            width: retryText.implicitWidth + 48
            height: 48
            radius: 24
            color: DpadFocus.focused ? "white" : AppTheme.primary
            DpadFocus.focusable: true
            DpadFocus.onSelected: layout.request()
            onVisibleChanged: if (visible) retryFocusLater.restart()
            Timer {
                id: retryFocusLater
                interval: 0
                onTriggered: retry.DpadFocus.requestFocus()
            }
            Text {
                id: retryText
                anchors.centerIn: parent
                textFormat: Text.PlainText
                font.pixelSize: 16
                font.bold: true
                color: retry.DpadFocus.focused ? "black" : AppTheme.onPrimary
                text: "Retry"
            }
        }
    }

    // --- loaded ------------------------------------------------------------------------------------------------
    GridView {
        id: grid
        objectName: "creditsGrid"

        readonly property int columns: 6
        readonly property real columnSpacing: 16
        readonly property real rowSpacing: 22
        readonly property real tileWidth: (layout.usableWidth - columnSpacing * (columns - 1)) / columns
        readonly property real tileHeight: tileWidth / 0.48

        visible: layout.status === PersonDetailsFace.Loaded
        x: layout.sidePadding
        width: layout.usableWidth + columnSpacing
        height: layout.height
        topMargin: layout.contentTop
        boundsBehavior: Flickable.StopAtBounds
        cellWidth: tileWidth + columnSpacing
        cellHeight: tileHeight + rowSpacing
        cacheBuffer: 1200
        model: layout.face && layout.status === PersonDetailsFace.Loaded ? layout.face.credits(layout.filter) : null

        // The header grows as the person arrives and the biography opens: a page at its top stays there.
        property bool atTop: true
        function keepTop() {
            if (atTop)
                contentY = originY - topMargin
        }
        onContentYChanged: atTop = contentY <= originY - topMargin + 0.5
        Timer {
            id: keepTopLater
            interval: 0
            onTriggered: grid.keepTop()
        }
        Connections {
            target: grid.headerItem
            function onHeightChanged() { keepTopLater.restart() }
        }

        header: Column {
            id: header
            width: layout.usableWidth
            topPadding: 24
            bottomPadding: 24
            spacing: 28

            Row {
                spacing: 24
                PersonProfilePicture {
                    width: 120
                    height: 175
                    radius: 14
                    television: true
                    url: layout.face ? layout.face.profileUrl : ""
                }
                Column {
                    width: header.width - 144
                    spacing: 6
                    Text {
                        objectName: "personName"
                        width: parent.width
                        bottomPadding: 6
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: "white"
                        font.pixelSize: 34
                        font.weight: Font.ExtraBold
                        text: layout.face ? layout.face.name : ""
                    }
                    Repeater {
                        model: layout.face ? PersonDetailsRules.badges(layout.face.knownForDepartment,
                                                                      layout.face.birthday,
                                                                      layout.face.placeOfBirth) : []
                        delegate: PersonFactBadge {
                            required property var modelData
                            television: true
                            label: modelData.label
                            value: modelData.value
                            maximumWidth: header.width - 144
                        }
                    }
                }
            }

            Rectangle {
                id: biographyCard
                objectName: "biographyCard"
                readonly property bool focused: DpadFocus.focused
                readonly property bool pageLoaded: layout.status === PersonDetailsFace.Loaded
                width: parent.width
                height: biographyColumn.implicitHeight + 32
                radius: 16
                visible: layout.face !== null && layout.face.biography !== ""
                color: focused ? AppTheme.surfaceContainer : AppTheme.surface
                border.width: focused ? 2 : 1
                border.color: focused ? AppTheme.primary : Qt.rgba(1, 1, 1, 0.24)
                DpadFocus.focusable: true
                DpadFocus.onSelected: layout.biographyExpanded = !layout.biographyExpanded
                DpadFocus.onFocusedChanged: if (DpadFocus.focused) layout.scrollToTop()

                function takeFocus() {
                    if (pageLoaded && visible)
                        DpadFocus.requestFocus()
                }
                onPageLoadedChanged: if (pageLoaded) biographyFocusLater.restart()
                Component.onCompleted: if (pageLoaded) biographyFocusLater.restart()
                Timer {
                    id: biographyFocusLater
                    interval: 0
                    onTriggered: biographyCard.takeFocus()
                }

                Column {
                    id: biographyColumn
                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 8
                    Text {
                        objectName: "biographyHeading"
                        textFormat: Text.PlainText
                        color: "white"
                        font.pixelSize: 20
                        font.weight: Font.Bold
                        text: "Biography"
                    }
                    Text {
                        objectName: "biographyText"
                        width: parent.width
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: layout.biographyExpanded ? 100000 : 3
                        elide: Text.ElideRight
                        lineHeight: 1.3
                        color: Qt.rgba(1, 1, 1, 0.75)
                        font.pixelSize: 16
                        text: layout.face ? layout.face.biography : ""
                    }
                    Text {
                        objectName: "biographyToggle"
                        textFormat: Text.PlainText
                        color: AppTheme.primary
                        font.pixelSize: 15
                        font.weight: Font.Bold
                        text: layout.biographyExpanded ? "Show Less" : "Read More"
                    }
                }
            }

            Column {
                objectName: "knownForSection"
                width: parent.width
                spacing: 12
                visible: layout.face !== null && layout.face.knownFor.count > 0
                Text {
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 22
                    font.weight: Font.ExtraBold
                    text: "Known For"
                }
                ListView {
                    objectName: "knownForRow"
                    width: parent.width
                    height: 260
                    orientation: ListView.Horizontal
                    spacing: 16
                    boundsBehavior: Flickable.StopAtBounds
                    model: layout.face ? layout.face.knownFor : null
                    delegate: MediaPosterTile {
                        id: knownForTile
                        required property var model
                        required property int index
                        objectName: "knownForTile_" + index
                        width: 140
                        television: true
                        item: model.item
                        isFocused: DpadFocus.focused
                        DpadFocus.focusable: true
                        DpadFocus.onSelected: knownForTile.open()
                    }
                }
            }

            Row {
                objectName: "tv_person_filters"
                spacing: 12
                DpadFocus.region: "tv_person_filters"
                Repeater {
                    model: layout.face ? [
                        {filter: "all", label: PersonDetailsRules.chipLabel("All", layout.face.allCount)},
                        {filter: "movies", label: PersonDetailsRules.chipLabel("Movies", layout.face.movieCount)},
                        {filter: "tv", label: PersonDetailsRules.chipLabel("TV", layout.face.tvCount)}
                    ] : []
                    delegate: Rectangle {
                        id: chip
                        required property var modelData
                        readonly property bool focused: DpadFocus.focused
                        readonly property bool selected: layout.filter === modelData.filter
                        objectName: "chip_" + modelData.filter
                        width: chipText.implicitWidth + 36
                        height: 40
                        radius: 20
                        color: focused ? "white" : selected ? AppTheme.primary : AppTheme.surface
                        border.width: 1.5
                        border.color: focused ? "white" : Qt.rgba(1, 1, 1, 0.24)
                        DpadFocus.focusable: true
                        DpadFocus.onSelected: layout.selectFilter(modelData.filter)
                        Text {
                            id: chipText
                            objectName: "chipText"
                            anchors.centerIn: parent
                            textFormat: Text.PlainText
                            font.pixelSize: 15
                            font.weight: chip.selected || chip.focused ? Font.Bold : Font.Medium
                            color: chip.focused ? "black" : chip.selected ? AppTheme.onPrimary : "white"
                            text: chip.modelData.label
                        }
                    }
                }
            }
        }

        delegate: Item {
            id: cell
            required property var model
            required property int index
            width: grid.cellWidth
            height: grid.cellHeight
            MediaPosterTile {
                id: creditTile
                objectName: "creditTile_" + cell.index
                width: grid.tileWidth
                height: grid.tileHeight
                television: true
                item: cell.model.item
                isFocused: DpadFocus.focused
                DpadFocus.focusable: true
                DpadFocus.onSelected: creditTile.open()
            }
        }

        footer: Item {
            width: 1
            height: 60
        }
    }

    TvHeaderWidget {
        width: parent.width
        selectedIndex: -1
    }
}
