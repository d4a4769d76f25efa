pragma ComponentBehavior: Bound

import QtQuick
import Zentaphor

// The page of /genre/:id: the listing of one genre, films first.
ListingPage {
    id: screen
    objectName: "genreMediaScreen"
    defaultType: "movie"
    tabs: [{label: "Movies", type: "movie"}, {label: "TV Series", type: "tv"}]
    emptyIcon: "movie_filter"
    television: Component { TvGenreMediaScreen { title: screen.title } }
}
