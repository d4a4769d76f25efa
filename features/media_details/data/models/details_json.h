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

// Records the film and the series answers carry field for field. `Tag::kName` names the record in read errors,
// so each family keeps its own type and its own message.
template<typename Tag>
struct GenreRecord {
    qint64 id = 0;
    QString name;

    static GenreRecord fromJson(const engine::ValueMap &json) {
        return {jsonfield::truncatedInteger(json, QStringLiteral("id"), Tag::kName),
                jsonfield::text(json, QStringLiteral("name"), Tag::kName)};
    }
    engine::ValueMap toJson() const { return {{QStringLiteral("id"), id}, {QStringLiteral("name"), name}}; }
};

template<typename Tag>
struct ProductionCountryRecord {
    QString iso31661;
    QString name;

    static ProductionCountryRecord fromJson(const engine::ValueMap &json) {
        return {jsonfield::text(json, QStringLiteral("iso_3166_1"), Tag::kName),
                jsonfield::text(json, QStringLiteral("name"), Tag::kName)};
    }
    engine::ValueMap toJson() const {
        return {{QStringLiteral("iso_3166_1"), iso31661}, {QStringLiteral("name"), name}};
    }
};

template<typename Tag>
struct CastMemberRecord {
    qint64 id = 0;
    QString name;
    QString character;
    std::optional<QString> profilePath;

    static CastMemberRecord fromJson(const engine::ValueMap &json) {
        return {jsonfield::truncatedInteger(json, QStringLiteral("id"), Tag::kName),
                jsonfield::text(json, QStringLiteral("name"), Tag::kName),
                jsonfield::text(json, QStringLiteral("character"), Tag::kName),
                jsonfield::optionalText(json, QStringLiteral("profile_path"), Tag::kName)};
    }
    engine::ValueMap toJson() const {
        return {{QStringLiteral("id"), id}, {QStringLiteral("name"), name}, {QStringLiteral("character"), character},
                {QStringLiteral("profile_path"), optionalValue(profilePath)}};
    }
    QString profileUrl() const { return imageUrl(profilePath, QStringLiteral("w185")); }
};

}  // namespace details_json
