#pragma once

#include <QList>
#include <QString>

#include <optional>

// One genre chip of the home page: the movie database's genre id, or none for "All".
struct GenreItem {
    std::optional<qint64> id;
    QString name;
};

// The home genre chips, in the order every layout shows them.
const QList<GenreItem> &homeGenres();

// The genre ids that a chip's id matches: the id itself, and the series genre that stands for it (10759 for
// action, 10765 for science fiction).
QList<qint64> genreMatchSet(qint64 genreId);
