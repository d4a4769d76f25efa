#pragma once

#include "library_sheets_fixture.h"

#include "core/router/layout_chooser.h"

#include <QVariantMap>

// The library sheets' fixture plus what the library pages' tests write: history records, watchlist titles,
// the television answer of the layout choosers made from now on. The television query comes back when the
// fixture goes.
class LibraryScreensFixture : public LibrarySheetsFixture {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit LibraryScreensFixture(QObject *parent = nullptr);
    ~LibraryScreensFixture() override;

    // A record from {id, title, mediaType, seasonNumber, episodeNumber, voteAverage, overview, posterPath,
    // backdropPath, releaseDate, progress, minutesAgo}; missing keys take the record's defaults.
    Q_INVOKABLE static MediaListModel record(const QVariantMap &fields);
    // Straight into the history box (then reload()) and the watchlist box.
    Q_INVOKABLE void addHistory(const QVariantMap &fields);
    Q_INVOKABLE void addToWatchlist(const QVariantMap &fields);
    Q_INVOKABLE int storedHistory() const;
    // The stored folder with that id as a playlistModel value; undefined when there is none.
    Q_INVOKABLE QVariant folder(const QString &id) const;
    // What the television query answers for the choosers made after this call.
    Q_INVOKABLE void setTelevision(bool television);

private:
    LayoutChooser::TelevisionQuery m_savedQuery;
};
