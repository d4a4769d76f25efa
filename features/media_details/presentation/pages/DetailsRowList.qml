import QtQuick
import Zentaphor

// The list of a wide title page row; its tiles reach the page's actions through it.
ListView {
    property MediaDetailsActions pageActions: null
}
