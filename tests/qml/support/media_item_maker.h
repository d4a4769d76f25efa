#pragma once

#include "core/models/media_list_model.h"

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqml.h>

// Makes mediaListModel values for QML tests from face-row-shaped maps ({id, mediaType, title, overview, posterUrl,
// backdropUrl, year, rating, progress, seasonNumber, episodeNumber}), so stand-in faces hand pages real items.
class MediaItemMaker : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    using QObject::QObject;

    Q_INVOKABLE MediaListModel fromRow(const QVariantMap &row) const;
};
