import QtQuick
import Zentaphor

// The page actions every layout of the title page shares: play, Watch Now, folders and share.
QtObject {
    id: actions

    property MediaDetailsFace face
    // The layout; the source chooser and the sheets open over it, and the sheets go with it.
    property Item view
    // The width the episode chooser's kind reads (the sheet up to 900, else the dialog); below 0, the window's.
    property real viewWidth: -1
    // The mobile layout passes a download action for the episode sheet; the desktop none.
    property var downloadTapAction: null

    // Season and episode undefined for a film.
    function play(season, episode) {
        ServerSelector.open(view, face.actionItem, season, episode)
    }

    function openEpisodes(seasonNumber) {
        const episodes = TitleSheets.openEpisodes(view, face, seasonNumber, viewWidth,
                                                  typeof downloadTapAction === "function")
        if (!episodes)
            return
        episodes.episodeChosen.connect((season, episode) => actions.play(season, episode))
        episodes.downloadRequested.connect((season, episode) => {
            if (typeof actions.downloadTapAction === "function")
                actions.downloadTapAction(season, episode)
        })
    }

    function watchNow() {
        const target = face.watchNowTarget()
        if (target.kind === EpisodeActionKind.Episodes)
            openEpisodes(target.season)
        else
            play(target.season, target.episode)
    }

    // The folders sheet reads the application-wide library, so it is asked to load first.
    function openFolders() {
        face.requestLibrary()
        WatchlistAndFoldersBottomSheet.open(view, face.inWatchlist, face.actionItem, () => face.toggleWatchlist())
    }

    function share() {
        face.share()
    }

    function openPerson(id, name, profileUrl) {
        Routes.openPerson(id, name, profileUrl)
    }
}
