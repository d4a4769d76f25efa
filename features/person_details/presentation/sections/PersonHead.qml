pragma ComponentBehavior: Bound

import QtQuick
import Zentaphor

// The head of the person page, above the filmography: the picture beside the name and the fact badges, the
// biography (beside, under, or on a television in its card), the Known For row and the filter chips. The
// layout's metrics size it.
Column {
    id: head

    required property PersonDetailsFace face
    required property PersonMetrics metrics
    // "all", "movies" or "tv".
    property string filter: "all"
    property bool biographyExpanded: false
    readonly property bool hasBiography: face !== null && face.biography !== ""

    signal biographyToggled()
    signal filterChosen(string filter)
    // The television biography card took the focus.
    signal biographyFocused()

    topPadding: metrics.headTop
    bottomPadding: metrics.headBottom
    spacing: metrics.headSpacing

    Row {
        spacing: head.metrics.identitySpacing
        PersonPicture {
            face: head.face
            metrics: head.metrics
        }
        Column {
            id: details
            width: head.width - head.metrics.picture.width - head.metrics.identitySpacing
            spacing: head.metrics.detailsSpacing
            Text {
                objectName: "personName"
                width: parent.width
                bottomPadding: head.metrics.nameBottom
                textFormat: Text.PlainText
                wrapMode: head.metrics.nameLines > 1 ? Text.Wrap : Text.NoWrap
                maximumLineCount: head.metrics.nameLines
                elide: Text.ElideRight
                color: head.metrics.textColor
                font.pixelSize: head.metrics.nameSize
                font.weight: head.metrics.nameWeight
                text: head.face ? head.face.name : ""
            }
            PersonFacts {
                width: details.width
                face: head.face
                metrics: head.metrics
            }
            PersonBiography {
                visible: head.hasBiography && head.metrics.biographyBeside
                width: details.width
                face: head.face
                metrics: head.metrics
                expanded: head.biographyExpanded
                onToggled: head.biographyToggled()
            }
        }
    }

    PersonBiography {
        visible: head.hasBiography && !head.metrics.biographyBeside && !head.metrics.television
        width: head.width
        face: head.face
        metrics: head.metrics
        expanded: head.biographyExpanded
        onToggled: head.biographyToggled()
    }
    PersonBiographyCard {
        visible: head.hasBiography && head.metrics.television
        width: head.width
        face: head.face
        metrics: head.metrics
        expanded: head.biographyExpanded
        onToggled: head.biographyToggled()
        DpadFocus.onFocusedChanged: if (DpadFocus.focused) head.biographyFocused()
    }

    PersonKnownFor {
        width: head.width
        face: head.face
        metrics: head.metrics
    }

    PersonFilters {
        width: head.width
        face: head.face
        metrics: head.metrics
        filter: head.filter
        onFilterChosen: value => head.filterChosen(value)
    }
}
