#pragma once

#include "core/models/media_list_model.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>

// The one row shape in which faces hand titles to QML list models (KeyedListModel). Rows hold only comparable
// values, so a refresh changes exactly the rows whose values changed; the record itself comes from the face.
// Roles: key ("<mediaType>/<id>": a film and a series may share an id), id, mediaType, title, overview,
// posterUrl, backdropUrl, year, rating, voteAverage, typeLabel, progress, lastPositionMs, seasonNumber and
// episodeNumber (null when absent). Texts that are absent are empty.
namespace media_row {

QList<QByteArray> roles();
QString key(const MediaListModel &item);
QVariantMap of(const MediaListModel &item);
QList<QVariantMap> of(const QList<MediaListModel> &items);

}  // namespace media_row
