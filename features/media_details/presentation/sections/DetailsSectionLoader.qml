import QtQuick

// A section of the title page, shown while `shown`. A lazy section is made only while it shows; another is made
// with the page and hidden while it does not show. What it makes reaches its row section through `section` (its
// parent is this loader): a loaded component cannot name the ids of the file it is declared in.
Loader {
    property Item section: null
    property bool shown: false
    property bool lazy: true
    // Set by the page once a lazy section has come into the view (and kept): a row makes its tiles from then on.
    property bool reached: !lazy

    active: !lazy || shown
    visible: shown
}
