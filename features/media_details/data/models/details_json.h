#pragma once

#include "core/models/json_fields.h"
#include "engine/value.h"

#include <QList>
#include <QString>

#include <optional>

// Shared by the title-details records: picture addresses and the writers' small pieces.
namespace details_json {

// "" when the path is absent or empty, else the image server + "/t/p/" + size + path.
QString imageUrl(const std::optional<QString> &path, const QString &size);

inline engine::Value optionalValue(const std::optional<QString> &text) {
    return text ? engine::Value(*text) : engine::Value();
}

template<typename Record>
engine::ValueList writeList(const QList<Record> &records) {
    engine::ValueList out;
    for (const Record &r : records) out.append(r.toJson());
    return out;
}

template<typename Record>
QList<Record> readList(const engine::ValueMap &json, const QString &key, const char *model) {
    QList<Record> out;
    for (const engine::ValueMap &entry : jsonfield::objectList(json, key, model)) out.append(Record::fromJson(entry));
    return out;
}

// The first `limit` objects of json[credits][cast]; either missing gives none.
template<typename Record>
QList<Record> readCast(const engine::ValueMap &json, const char *model, int limit) {
    const engine::Value credits = json.value(QStringLiteral("credits"));
    if (credits.isNull()) return {};
    if (!credits.isMap()) jsonfield::wrongKind(model, QStringLiteral("credits"), "an object", credits);
    QList<Record> out = readList<Record>(credits.toMap(), QStringLiteral("cast"), model);
    if (out.size() > limit) out.resize(limit);
    return out;
}

}  // namespace details_json
