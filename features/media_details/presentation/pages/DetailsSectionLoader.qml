import QtQuick
import Zentaphor

// A section of the wide title page made only while it shows. A loaded component cannot name the page's ids:
// what it needs comes through these typed properties (its parent is this loader).
Loader {
    property MediaDetailsFace face: null
    property ShimmerAnimation animation: null
    property MediaDetailsActions pageActions: null
    // Set by the page once the section has come into the view (and kept): a row makes its tiles from then on.
    property bool reached: false
}
