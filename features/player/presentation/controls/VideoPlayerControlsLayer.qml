import QtQuick
import Zentaphor

// What the /player page hands its controls: the overlay bound to the page's values and callbacks, and the
// settings drawer built from them (off a television).
Item {
    id: layer
    property VideoPlayerScreenState face: null
    readonly property PlayerScreenCore core: face ? face.core : null
    readonly property MpvController controller: face ? face.controller : null
    readonly property alias overlay: overlay
    readonly property alias drawer: drawer

    readonly property var audioTracks: controller ? controller.audioTracks : []
    readonly property var subtitleTracks: controller ? controller.subtitleTracks : []
    readonly property var videoTracks: controller ? controller.videoTracks : []
    readonly property var currentAudioTrack: controller ? PlayerControlRules.trackWithId(audioTracks, controller.audioTrackId)
                                                        : null
    readonly property var currentSubtitleTrack: controller
                                                ? PlayerControlRules.trackWithId(subtitleTracks, controller.subtitleTrackId)
                                                : null
    readonly property var currentVideoTrack: {
        for (const t of videoTracks) if (t.selected) return t
        return null
    }
    readonly property var sources: face ? face.sources : []
    readonly property var qualityOptions: PlayerControlRules.serverQualityOptions(videoTracks, sources)
    // The drawer's current quality: the current video track's title, or none.
    readonly property var drawerQuality: currentVideoTrack && currentVideoTrack.title ? currentVideoTrack.title : null
    // The dialog's: that title, else the current source's quality, else its label.
    readonly property var overlayQuality: {
        if (drawerQuality !== null) return drawerQuality
        const i = face ? face.currentSourceIndex : -1
        if (i < 0 || i >= sources.length) return null
        return sources[i].quality || sources[i].label || null
    }
    readonly property var settingsInputs: ({
        page: core ? core.drawerPage : "main",
        audioTracks: audioTracks,
        subtitleTracks: subtitleTracks,
        currentAudioTrack: currentAudioTrack,
        currentSubtitleTrack: currentSubtitleTrack,
        servers: face ? face.servers : [],
        currentServer: face ? face.currentServerIndex : -1,
        sources: sources,
        currentSource: face ? face.currentSourceIndex : -1,
        speed: core ? core.speed : 1.0,
        currentQuality: drawerQuality,
        qualityOptions: qualityOptions
    })

    function choose(category, row) {
        if (!face) return
        switch (category) {
        case "server": face.selectServer(row.index); break
        case "source": face.selectSource(row.index); break
        case "quality": {
            const option = qualityOptions[row.index]
            const c = PlayerControlRules.chooseServerQuality(option, videoTracks, sources, face.currentSourceIndex)
            if (c.videoTrack >= 0) controller.setVideoTrack(videoTracks[c.videoTrack].id)
            else if (c.source >= 0) face.selectSource(c.source)
            break
        }
        case "audio": if (row.index >= 0) face._selectAudioTrack(audioTracks[row.index].id); break
        case "subtitles": face._selectSubtitleTrack(row.index >= 0 ? subtitleTracks[row.index].id : 0); break
        case "speed": core.setPlaybackSpeed(row.rate); break
        }
    }

    VideoPlayerUiOverlay {
        id: overlay
        anchors.fill: parent
        title: layer.core ? layer.core.currentTitle : ""
        subtitle: layer.face ? layer.face.overlaySubtitle : ""
        mediaType: layer.core ? layer.core.mediaType : "movie"
        showControls: layer.core !== null && layer.core.controlsVisible
        isBuffering: layer.core !== null && layer.core.buffering
        isPlaying: layer.core !== null && layer.core.playing
        isExiting: layer.core !== null && layer.core.exiting
        isSwappingStream: layer.face !== null && layer.face.swappingStream
        showSeekBackBadge: layer.core !== null && layer.core.seekBackIndicator
        showSeekForwardBadge: layer.core !== null && layer.core.seekForwardIndicator
        showNextEpisodeCard: layer.core !== null && layer.core.countdownActive
        nextEpisodeCountdown: layer.core ? layer.core.countdownSeconds : 0
        currentEpisode: layer.core && layer.core.episodeNumber > 0 ? layer.core.episodeNumber : 1
        position: layer.core ? layer.core.positionMs : 0
        duration: layer.core ? layer.core.durationMs : 0
        buffered: layer.core ? layer.core.bufferMs : 0
        playbackSpeed: layer.core ? layer.core.speed : 1
        volume: layer.core ? layer.core.volume : 0.5
        isResolving: layer.face !== null && layer.face.isResolving
        resolvingMessage: layer.face ? layer.face.resolvingMessage : ""
        hasNextEpisode: layer.core !== null && layer.core.hasNextEpisode
        dialogInputs: Object.assign({kind: "server", qualityOptions: layer.qualityOptions,
                                     currentQuality: layer.overlayQuality}, layer.settingsInputs)

        onToggleControls: if (layer.core) layer.core._toggleControls()
        onBack: if (layer.core) layer.core._handleBack()
        onPlayPause: if (layer.core) layer.core.playPause()
        onVolumeUp: if (layer.core) layer.core._increaseVolume()
        onVolumeDown: if (layer.core) layer.core._decreaseVolume()
        onSetVolume: v => { if (layer.core) layer.core._setPlayerVolume(v) }
        onCycleAspectRatio: if (layer.core) layer.core._cycleAspectRatio()
        onOpenSettings: {
            if (!layer.core) return
            if (overlay._isTv) layer.core.setTvDialogOpen(true)
            else layer.core.openSettings()
        }
        onSettingsClosed: if (layer.core) layer.core.setTvDialogOpen(false)
        onPlayNextEpisode: if (layer.core) layer.core._playNextEpisode()
        onSeekBy: s => { if (layer.core) { layer.core._startControlsTimer(); layer.core._seekBy(s) } }
        onSeekTo: ms => { if (layer.core) layer.core.seekTo(ms) }
        onSettingChosen: (category, row) => layer.choose(category, row)
    }

    GlassSettingsDrawer {
        id: drawer
        parent: layer
        content: PlayerControlRules.serverDrawer(layer.settingsInputs)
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
