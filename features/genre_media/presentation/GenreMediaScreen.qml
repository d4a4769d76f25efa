import QtQuick
import Zentaphor

// The page of /genre/:id: the listing of one genre, films first.
ListingPage {
    objectName: "genreMediaScreen"
    defaultType: "movie"
    tabs: [{label: "Movies", type: "movie"}, {label: "TV Series", type: "tv"}]
    televisionPage: Qt.resolvedUrl("TvGenreMediaScreen.qml")
    emptyIcon: "movie_filter"
}
