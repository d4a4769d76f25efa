/*
 * Converts a PlaylistModel to and from the engine's map values and answers queries on its titles.
 * Reading is strict: a wrong kind in any field raises through jsonfield::wrongKind. Each media
 * item is parsed by MediaListModel::fromJson, so one bad entry fails the whole folder.
 */
#include "features/playlist/data/playlist_model.h"

#include "core/models/json_fields.h"
#include "core/models/model_read_error.h"

namespace {

constexpr const char *kModel = "PlaylistModel";

// Missing and null both fail here, unlike in readItems. wrongKind raises, so the dereference after
// it is reached only for a string.
QString requiredText(const engine::ValueMap &json, const QString &key) {
    const engine::Value *v = json.find(key);
    if (!v || !v->isString()) jsonfield::wrongKind(kModel, key, "a text", v ? *v : engine::Value());
    return v->toString();
}

// Absent or null reads as an empty list, and element order is kept. Example: a list of two maps
// gives two items, while a list holding a map and then 3 raises at the second element.
QList<MediaListModel> readItems(const engine::ValueMap &json) {
    const QString key = QStringLiteral("mediaItems");
    const engine::Value *v = json.find(key);
    if (!v || v->isNull()) return {};
    if (!v->isList()) jsonfield::wrongKind(kModel, key, "a list", *v);
    QList<MediaListModel> items;
    for (const engine::Value &item : v->toList()) {
        if (!item.isMap()) jsonfield::wrongKind(kModel, key, "a list of maps", item);
        items.append(MediaListModel::fromJson(item.toMap()));
    }
    return items;
}

}  // namespace

PlaylistModel::PlaylistModel(QString id, QString title, QString iconName, QList<MediaListModel> mediaItems)
    : m_id(std::move(id)), m_title(std::move(title)), m_iconName(std::move(iconName)),
      m_mediaItems(std::move(mediaItems)) {}

PlaylistModel PlaylistModel::fromJson(const engine::ValueMap &json) {
    return PlaylistModel(requiredText(json, QStringLiteral("id")), requiredText(json, QStringLiteral("title")),
                         jsonfield::text(json, QStringLiteral("iconName"), kModel, QString::fromLatin1(kDefaultIconName)),
                         readItems(json));
}

engine::ValueMap PlaylistModel::toJson() const {
    engine::ValueList items;
    items.reserve(m_mediaItems.size());
    for (const MediaListModel &item : m_mediaItems) items.append(engine::Value(item.toJson()));
    engine::ValueMap json;
    json.insert(QStringLiteral("id"), m_id);
    json.insert(QStringLiteral("title"), m_title);
    json.insert(QStringLiteral("iconName"), m_iconName);
    json.insert(QStringLiteral("mediaItems"), engine::Value(items));
    return json;
}

// A linear scan by id that stops at the first match; the cost grows with the size of the folder.
bool PlaylistModel::containsMedia(qint64 mediaId) const {
    for (const MediaListModel &item : m_mediaItems)
        if (item.id() == mediaId) return true;
    return false;
}

// QML sees the items as a QVariantList of mediaListModel values, built anew on every read of the
// property.
QVariantList PlaylistModel::qmlMediaItems() const {
    QVariantList items;
    items.reserve(m_mediaItems.size());
    for (const MediaListModel &item : m_mediaItems) items.append(QVariant::fromValue(item));
    return items;
}
