import QtQuick

// The values and callbacks a player screen hands its control overlay: the screen binds every value, so the
// contents read the current one on each change; the callbacks are signals the screen handles. The overlay
// contents read it through this type.
Item {
    property string title: ""
    property string subtitle: ""
    property string mediaType: "movie"
    property bool showControls: true
    property bool isBuffering: false
    property bool isPlaying: false
    property bool isExiting: false
    property bool isSwappingStream: false
    property bool showSeekBackBadge: false
    property bool showSeekForwardBadge: false
    property bool showNextEpisodeCard: false
    property int nextEpisodeCountdown: 0
    property int currentEpisode: 0
    property real position: 0
    property real duration: 0
    property real buffered: 0
    property real playbackSpeed: 1.0
    property real volume: 0.5
    property bool isResolving: false
    property string resolvingMessage: ""
    // False stands for "none": no next-episode callback, so no "Play Now" or "Next Episode" action.
    property bool hasNextEpisode: false
    // The settings dialog's values: {kind: "server" | "movieBox", ...inputs of PlayerControlRules}.
    property var dialogInputs: ({})

    signal toggleControls()
    signal back()
    signal playPause()
    signal volumeUp()
    signal volumeDown()
    signal setVolume(real volume)
    signal cycleAspectRatio()
    signal openSettings()
    signal settingsClosed()
    signal playNextEpisode()
    signal keepControlsAlive()
    signal seekBy(int seconds)
    signal seekTo(real ms)
    // A choice of the television dialog: category ("server", "source", "quality", "audio", "subtitles",
    // "speed") and its row ({index, rate, title}).
    signal settingChosen(string category, var row)

    property bool movieBox: false
}
