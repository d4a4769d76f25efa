/*
 * Defines the home page's genre chips in display order and maps a chip's genre id to every id it
 * matches.
 */
#include "core/constants/genre_item.h"

// Built once on the first call and returned by reference for the life of the program.
const QList<GenreItem> &homeGenres() {
    static const QList<GenreItem> genres{
        {std::nullopt, QStringLiteral("All")},   {28, QStringLiteral("Action")},
        {878, QStringLiteral("Sci-Fi")},         {18, QStringLiteral("Drama")},
        {27, QStringLiteral("Horror")},          {35, QStringLiteral("Comedy")},
        {53, QStringLiteral("Thriller")},        {10749, QStringLiteral("Romance")},
        {16, QStringLiteral("Animation")},
    };
    return genres;
}

QList<qint64> genreMatchSet(qint64 genreId) {
    QList<qint64> ids{genreId};
    if (genreId == 28) ids.append(10759);
    if (genreId == 878) ids.append(10765);
    return ids;
}
