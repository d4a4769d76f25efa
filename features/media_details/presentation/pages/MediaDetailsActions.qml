import QtQuick
import Zentaphor

// The page actions every layout of the title page shares: play, Watch Now, folders and share.
QtObject {
    id: actions

    property MediaDetailsFace face
    // The layout; the source chooser and the sheets open over it.
    property Item view
    property EpisodesBottomSheet episodes
    // The mobile layout passes a download action for the episode sheet; the desktop none.
    property var downloadTapAction: null

    // Season and episode undefined for a film.
    function play(season, episode) {
        ServerSelector.show(view, face.actionItem, season, episode)
    }

    function openEpisodes(seasonNumber) {
        const title = face.title !== "" ? face.title : "Episodes"
        episodes.show(view, seasonNumber, (s, e) => actions.play(s, e), face.seasons, face.actionId, title,
                      actions.downloadTapAction)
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
        WatchlistAndFoldersBottomSheet.show(view, face.inWatchlist, face.actionItem, () => face.toggleWatchlist())
    }

    function share() {
        face.share()
    }

    function openPerson(id, name, profileUrl) {
        Routes.openPerson(id, name, profileUrl)
    }
}
