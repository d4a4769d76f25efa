/*
 * Reads and writes a stored download record as a value map. fromJson checks each field's kind
 * through small helpers that report mismatches through jsonfield::wrongKind. It requires id and
 * the texts, treats posterUrl and the episode numbers as optional, and parses downloadedAt as ISO
 * 8601. toJson writes every key, using null for absent optionals.
 */
#include "features/downloads/data/download_model.h"

#include "core/models/iso8601.h"
#include "core/models/json_fields.h"
#include "core/models/model_read_error.h"

namespace {

constexpr const char *kModel = "DownloadModel";

// The kind check is passed as a member-function pointer, so one helper serves both integers and
// texts. A missing key is reported with a null Value.
const engine::Value &required(const engine::ValueMap &json, const char *key, bool (engine::Value::*is)() const,
                              const char *expected) {
    const QString name = QString::fromLatin1(key);
    const engine::Value *v = json.find(name);
    if (!v || !(v->*is)()) jsonfield::wrongKind(kModel, name, expected, v ? *v : engine::Value());
    return *v;
}

QString requiredText(const engine::ValueMap &json, const char *key) {
    return required(json, key, &engine::Value::isString, "a text").toString();
}

std::optional<qint64> optionalInteger(const engine::ValueMap &json, const char *key) {
    const QString name = QString::fromLatin1(key);
    const engine::Value v = json.value(name);
    // An explicit null gives nullopt; any other value that is not an integer is reported through
    // wrongKind.
    if (v.isNull()) return std::nullopt;
    if (!v.isInt()) jsonfield::wrongKind(kModel, name, "an integer", v);
    return v.toInt();
}

std::optional<QString> optionalText(const engine::ValueMap &json, const char *key) {
    const QString name = QString::fromLatin1(key);
    const engine::Value v = json.value(name);
    if (v.isNull()) return std::nullopt;
    if (!v.isString()) jsonfield::wrongKind(kModel, name, "a text", v);
    return v.toString();
}

engine::Value orNull(const std::optional<qint64> &n) { return n ? engine::Value(std::int64_t(*n)) : engine::Value(); }

}  // namespace

DownloadModel DownloadModel::fromJson(const engine::ValueMap &json) {
    DownloadModel model;
    model.id = required(json, "id", &engine::Value::isInt, "an integer").toInt();
    model.title = requiredText(json, "title");
    model.posterUrl = optionalText(json, "posterUrl");
    model.filePath = requiredText(json, "filePath");
    model.mediaType = requiredText(json, "mediaType");
    model.fileSize = requiredText(json, "fileSize");
    // Unlike the other texts, quality is read with "Default" passed as its fallback value.
    model.quality = jsonfield::text(json, QStringLiteral("quality"), kModel, QStringLiteral("Default"));
    const QString downloadedAt = requiredText(json, "downloadedAt");
    const std::optional<IsoDateTime> parsed = parseIso8601(downloadedAt);
    // An unparseable date is a BadFormat error rather than a wrong kind: the field is a text, just
    // not a date.
    if (!parsed)
        throw ModelReadError(ModelReadError::Kind::BadFormat,
                             QStringLiteral("[DownloadModel] \"downloadedAt\" is no date: %1").arg(downloadedAt));
    // Only the date-time part of the parse result is kept.
    model.downloadedAt = parsed->dateTime;
    model.seasonNumber = optionalInteger(json, "seasonNumber");
    model.episodeNumber = optionalInteger(json, "episodeNumber");
    return model;
}

engine::ValueMap DownloadModel::toJson() const {
    engine::ValueMap json;
    json.insert(QStringLiteral("id"), engine::Value(std::int64_t(id)));
    json.insert(QStringLiteral("title"), title);
    json.insert(QStringLiteral("posterUrl"), posterUrl ? engine::Value(*posterUrl) : engine::Value());
    json.insert(QStringLiteral("filePath"), filePath);
    json.insert(QStringLiteral("mediaType"), mediaType);
    json.insert(QStringLiteral("fileSize"), fileSize);
    json.insert(QStringLiteral("quality"), quality);
    // The instant is converted to local time before formatting, so the stored text uses the
    // machine's local time.
    json.insert(QStringLiteral("downloadedAt"), formatIso8601(downloadedAt.toLocalTime()));
    // Absent numbers are written as null, which optionalInteger reads back as nullopt.
    json.insert(QStringLiteral("seasonNumber"), orNull(seasonNumber));
    json.insert(QStringLiteral("episodeNumber"), orNull(episodeNumber));
    return json;
}
