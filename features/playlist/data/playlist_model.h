#pragma once

#include "core/models/media_list_model.h"
#include "engine/value.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQmlIntegration>

// One custom folder: its id (the box key), name, icon name and titles in the order they were added. A value:
// every change builds a new one. In QML a value type; also the extra of the playlist details route.
class PlaylistModel {
    Q_GADGET
    QML_VALUE_TYPE(playlistModel)

    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString iconName READ iconName CONSTANT)
    // mediaListModel values.
    Q_PROPERTY(QVariantList mediaItems READ qmlMediaItems CONSTANT)
    Q_PROPERTY(int itemCount READ itemCount CONSTANT)

public:
    static constexpr const char *kDefaultIconName = "folder_rounded";

    PlaylistModel() = default;
    PlaylistModel(QString id, QString title, QString iconName, QList<MediaListModel> mediaItems = {});

    // `id` and `title` must be texts; `iconName` absent or null reads "folder_rounded", `mediaItems` absent or
    // null reads empty; every element of `mediaItems` must be a map. Raises ModelReadError otherwise.
    static PlaylistModel fromJson(const engine::ValueMap &json);
    // The keys id, title, iconName, mediaItems, in this order.
    engine::ValueMap toJson() const;

    const QString &id() const { return m_id; }
    const QString &title() const { return m_title; }
    const QString &iconName() const { return m_iconName; }
    const QList<MediaListModel> &mediaItems() const { return m_mediaItems; }
    int itemCount() const { return int(m_mediaItems.size()); }
    // Whether a title with this id is in the folder (the id alone decides).
    bool containsMedia(qint64 mediaId) const;

private:
    QVariantList qmlMediaItems() const;

    QString m_id;
    QString m_title;
    QString m_iconName = QString::fromLatin1(kDefaultIconName);
    QList<MediaListModel> m_mediaItems;
};
