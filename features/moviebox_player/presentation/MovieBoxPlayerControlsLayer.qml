import QtQuick
import Zentaphor

// What the /moviebox-player page hands its controls: the overlay bound to the page's values and callbacks, and
// the settings drawer built from them (off a television).
Item {
    id: layer
    property MovieBoxPlayerScreenState face: null
    readonly property PlayerScreenCore core: face ? face.core : null
    readonly property MpvController controller: face ? face.controller : null
    readonly property alias overlay: overlay
    readonly property alias drawer: drawer

    readonly property var audioTracks: controller ? controller.audioTracks : []
    readonly property var subtitleTracks: controller ? controller.subtitleTracks : []
    readonly property var sources: face ? face.sourceOptions : []
    readonly property var settingsInputs: ({
        page: core ? core.drawerPage : "main",
        audioTracks: audioTracks,
        currentAudioTrack: controller ? PlayerControlRules.trackWithId(audioTracks, controller.audioTrackId) : null,
        currentSubtitleTrack: controller ? PlayerControlRules.trackWithId(subtitleTracks, controller.subtitleTrackId)
                                         : null,
        sources: sources,
        currentSource: face ? face.currentSourceIndex : -1,
        speed: core ? core.speed : 1.0,
        subtitles: face ? face.subtitles : [],
        currentSubtitle: face ? face.selectedSubtitleIndex : -1
    })

    function choose(category, row) {
        if (!face) return
        switch (category) {
        case "source":
        case "quality": face._selectMovieBoxSource(row.index); break
        case "audio": if (row.index >= 0) face._selectAudioTrack(audioTracks[row.index].id); break
        case "subtitles": face._selectExternalSubtitle(row.index); break
        case "speed": core.setPlaybackSpeed(row.rate); break
        }
    }

    MovieBoxPlayerUiOverlay {
        id: overlay
        anchors.fill: parent
        title: layer.core ? layer.core.currentTitle : ""
        subtitle: layer.core ? layer.core.currentSubtitle : ""
        mediaType: layer.core ? layer.core.mediaType : "movie"
        showControls: layer.core !== null && layer.core.controlsVisible
        isBuffering: layer.core !== null && layer.core.buffering
        isPlaying: layer.core !== null && layer.core.playing
        isExiting: layer.core !== null && layer.core.exiting
        isSwappingStream: layer.core !== null && layer.core.busy
        showSeekBackBadge: layer.core !== null && layer.core.seekBackIndicator
        showSeekForwardBadge: layer.core !== null && layer.core.seekForwardIndicator
        showNextEpisodeCard: layer.core !== null && layer.core.countdownActive
        nextEpisodeCountdown: layer.core ? layer.core.countdownSeconds : 0
        currentEpisode: layer.core ? layer.core.episodeNumber : 0
        position: layer.core ? layer.core.positionMs : 0
        duration: layer.core ? layer.core.durationMs : 0
        buffered: layer.core ? layer.core.bufferMs : 0
        playbackSpeed: layer.core ? layer.core.speed : 1
        volume: layer.core ? layer.core.volume : 0.5
        isResolving: layer.face !== null && layer.face.resolving
        resolvingMessage: layer.face ? layer.face.statusMessage : ""
        hasNextEpisode: layer.core !== null && layer.core.hasNextEpisode
        dialogInputs: Object.assign({kind: "movieBox"}, layer.settingsInputs)

        onToggleControls: if (layer.core) layer.core._toggleControls()
        onBack: if (layer.core) layer.core._handleBack()
        onPlayPause: if (layer.core) layer.core.playPause()
        onVolumeUp: if (layer.core) layer.core._increaseVolume()
        onVolumeDown: if (layer.core) layer.core._decreaseVolume()
        onSetVolume: v => { if (layer.core) layer.core._setPlayerVolume(v) }
        onCycleAspectRatio: if (layer.core) layer.core._cycleAspectRatio()
        // On a television the layer opens its own dialog; the screen does nothing for it.
        onOpenSettings: if (layer.core && !overlay._isTv) layer.core.openSettings()
        onSettingsClosed: if (layer.core) layer.core._startControlsTimer()
        onPlayNextEpisode: if (layer.core) layer.core._playNextEpisode()
        onKeepControlsAlive: if (layer.face) layer.face.keepControlsAlive()
        onSeekBy: s => { if (layer.core) layer.core._seekBy(s) }
        onSeekTo: ms => { if (layer.core) layer.core.seekTo(ms) }
        onSettingChosen: (category, row) => layer.choose(category, row)
    }

    GlassSettingsDrawer {
        id: drawer
        parent: layer
        content: PlayerControlRules.movieBoxDrawer(layer.settingsInputs)
        onPageChanged: page => { if (layer.core) layer.core.setDrawerPage(page) }
        onOptionChosen: (page, row) => {
            drawer.close()
            layer.choose(page, row)
        }
        onClosed: {
            if (layer.core) layer.core.drawerClosed()
            // The keys go back to the controls.
            if (overlay.content) overlay.content.forceActiveFocus()
        }
    }

    Connections {
        target: layer.core
        function onDrawerOpenRequested() { if (!overlay._isTv) drawer.open() }
        function onDrawerCloseRequested() { drawer.close() }
    }
}
