import QtQuick
import Zentaphor

// The page actions every layout of the title page shares: play, Watch Now, folders and share.
QtObject {
    id: actions

    property MediaDetailsFace face
    // The layout; the source chooser and the sheets open over it.
    property Item view
    // The episode chooser: the sheet in a view up to 900 wide, else the dialog.
    property EpisodesBottomSheet episodesSheet
    property EpisodesDialog episodesDialog
    // The width the choice reads; below 0, the window's.
    property real viewWidth: -1
    readonly property bool episodesOpen: episodesSheet.opened || episodesDialog.opened
    // The mobile layout passes a download action for the episode sheet; the desktop none.
    property var downloadTapAction: null

    // Season and episode undefined for a film.
    function play(season, episode) {
        ServerSelector.open(view, face.actionItem, season, episode)
    }

    function openEpisodes(seasonNumber) {
        const title = face.title !== "" ? face.title : "Episodes"
        const width = viewWidth >= 0 ? viewWidth : view && view.Window.window ? view.Window.window.width : 0
        if (width > 900) {
            episodesDialog.title = title
            episodesDialog.seasons = face.seasons
            episodesDialog.seriesId = face.actionId
            episodesDialog.seasonNumber = seasonNumber
            episodesDialog.episodeTapAction = (s, e) => actions.play(s, e)
            episodesDialog.open()
        } else {
            episodesSheet.title = title
            episodesSheet.seasons = face.seasons
            episodesSheet.seriesId = face.actionId
            episodesSheet.seasonNumber = seasonNumber
            episodesSheet.episodeTapAction = (s, e) => actions.play(s, e)
            episodesSheet.downloadTapAction = actions.downloadTapAction
            episodesSheet.open()
        }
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
