/*
 * Reads one catalogue record from an engine value map into MediaListModel, writes it back, and
 * derives display texts from it. fromJson checks each key's kind through the small readers in the
 * anonymous namespace. These readers treat a missing key and a null key alike, and raise
 * ModelReadError on a wrong kind. fromJson then hands the collected Fields to the constructor. The
 * constructor is the one place that normalises the watch time, so fromJson, copyWith and direct
 * construction all end with lastWatchedAtMicros in 0..999, and 0 when there is no date. toJson
 * writes the film keys, which fromJson tries first, so a written record is read back through the
 * same keys.
 */
#include "core/models/media_list_model.h"

#include "core/constants/api_constants.h"
#include "core/models/iso8601.h"
#include "core/models/model_read_error.h"

#include <charconv>
#include <cmath>

namespace {

using engine::Value;
using engine::ValueList;
using engine::ValueMap;

// Raises WrongKind with the key, the expected kind and the found type name in its message. It
// never returns, so callers need no value after it.
[[noreturn]] void wrongKind(const QString &key, const char *expected, const Value &v) {
    throw ModelReadError(ModelReadError::Kind::WrongKind,
                         QStringLiteral("[MediaListModel] \"%1\" must be %2, not %3")
                             .arg(key, QLatin1String(expected), QLatin1String(Value::typeName(v.type()))));
}

// The value under key, or nullptr when it is missing or null.
const Value *present(const ValueMap &json, const QString &key) {
    const Value *v = json.find(key);
    return v && !v->isNull() ? v : nullptr;
}

// The value under key, else under the alternative key.
std::pair<const Value *, QString> presentEither(const ValueMap &json, const QString &key, const QString &alt) {
    // The second element names the key looked up last, which is alt even when alt is missing too.
    // Callers use it only in error messages, so a wrong-kind "name" is reported as "name".
    if (const Value *v = present(json, key)) return {v, key};
    return {present(json, alt), alt};
}

// Gives none only for a missing or null key. A present non-text value raises WrongKind rather than
// being converted, and an empty text stays an empty text, not none.
std::optional<QString> optText(const Value *v, const QString &key) {
    if (!v) return std::nullopt;
    if (!v->isString()) wrongKind(key, "a text", *v);
    return v->toString();
}

// Accepts only the int kind. Unlike truncated, it converts no double, so an integer field held as
// a double is refused.
qint64 integer(const Value &v, const QString &key) {
    if (!v.isInt()) wrongKind(key, "an integer", v);
    return v.toInt();
}

// Missing or null gives none and the caller picks the default: id and vote_count fall back to 0,
// while season_number stays none.
std::optional<qint64> optInteger(const ValueMap &json, const QString &key) {
    const Value *v = present(json, key);
    if (!v) return std::nullopt;
    return integer(*v, key);
}

double number(const ValueMap &json, const QString &key) {
    const Value *v = present(json, key);
    if (!v) return 0.0;
    if (!v->isNumber()) wrongKind(key, "a number", *v);
    return v->toDouble();
}

// Any number, truncated towards zero; a double outside the integer range is refused rather than wrapped.
qint64 truncated(const ValueMap &json, const QString &key) {
    const Value *v = present(json, key);
    if (!v) return 0;
    // An int passes unchanged; only doubles are truncated towards zero, e.g. 1234.9 -> 1234 and
    // -1.5 -> -1.
    if (v->isInt()) return v->toInt();
    if (!v->isDouble()) wrongKind(key, "a number", *v);
    const double d = std::trunc(v->toDouble());
    // NaN and infinity fail isfinite. The ±9.2e18 bound lies just inside qint64's range, so the
    // cast below cannot overflow.
    if (!std::isfinite(d) || d < -9.2e18 || d > 9.2e18) wrongKind(key, "a number in the integer range", *v);
    return qint64(d);
}

// "genre_ids" (a list of integers) wins when present. Otherwise "genres" is read as a list of
// objects and each "id" is taken, e.g. [{"id":18},{"id":80}] -> [18, 80]. With neither key the
// list is empty, and errors inside "genres" are reported under "genres.id".
QList<qint64> readGenreIds(const ValueMap &json) {
    QList<qint64> out;
    if (const Value *v = present(json, QStringLiteral("genre_ids"))) {
        if (!v->isList()) wrongKind(QStringLiteral("genre_ids"), "a list", *v);
        for (const Value &item : v->toList()) out.append(integer(item, QStringLiteral("genre_ids")));
    } else if (const Value *g = present(json, QStringLiteral("genres"))) {
        if (!g->isList()) wrongKind(QStringLiteral("genres"), "a list", *g);
        for (const Value &item : g->toList()) {
            if (!item.isMap()) wrongKind(QStringLiteral("genres"), "a list of objects", item);
            out.append(integer(item[QStringLiteral("id")], QStringLiteral("genres.id")));
        }
    }
    return out;
}

// Absent optionals become a null Value, so toJson writes every key, and present() reads that null
// back as none.
Value orNull(const std::optional<QString> &s) { return s ? Value(*s) : Value(); }
Value orNull(const std::optional<qint64> &n) { return n ? Value(*n) : Value(); }

// A missing or empty path gives none, and a path starting with "http" is returned as it is.
// Otherwise, e.g., "/abc.jpg" with size "w500" becomes the image server address followed by
// "/t/p/w500/abc.jpg".
std::optional<QString> imageUrl(const std::optional<QString> &path, const QString &size) {
    if (!path || path->isEmpty()) return std::nullopt;
    if (path->startsWith(QLatin1String("http"))) return *path;
    return ApiConstants::imageServerUrl() + QStringLiteral("/t/p/") + size + *path;
}

}  // namespace

MediaListModel::MediaListModel(Fields fields) : m_f(std::move(fields)) {
    // An invalid date is treated as no date, so lastWatchedAt is either absent or valid.
    if (m_f.lastWatchedAt && !m_f.lastWatchedAt->isValid()) m_f.lastWatchedAt.reset();
    // Micros outside 0..999, or without a date, are zeroed rather than clamped, e.g. 1500 becomes
    // 0, not 999.
    if (!m_f.lastWatchedAt || m_f.lastWatchedAtMicros < 0 || m_f.lastWatchedAtMicros > 999) m_f.lastWatchedAtMicros = 0;
}

MediaListModel MediaListModel::fromJson(const ValueMap &json, const QString &type) {
    Fields f;
    // Only a true boolean is accepted; missing or null keeps false.
    if (const Value *v = present(json, QStringLiteral("adult"))) {
        if (!v->isBool()) wrongKind(QStringLiteral("adult"), "a boolean", *v);
        f.adult = v->toBool();
    }
    f.backdropPath = optText(present(json, QStringLiteral("backdrop_path")), QStringLiteral("backdrop_path"));
    // A missing id becomes 0, not an error.
    f.id = optInteger(json, QStringLiteral("id")).value_or(0);
    {
        // Series use "name". "title" is tried first, so a map holding both keys reads the film
        // key.
        const auto [v, key] = presentEither(json, QStringLiteral("title"), QStringLiteral("name"));
        f.title = optText(v, key);
    }
    f.originalLanguage =
        optText(present(json, QStringLiteral("original_language")), QStringLiteral("original_language"));
    {
        const auto [v, key] = presentEither(json, QStringLiteral("original_title"), QStringLiteral("original_name"));
        f.originalTitle = optText(v, key);
    }
    // A missing overview is an empty text, not none.
    f.overview = optText(present(json, QStringLiteral("overview")), QStringLiteral("overview")).value_or(QString());
    f.posterPath = optText(present(json, QStringLiteral("poster_path")), QStringLiteral("poster_path"));
    // The map's own "media_type" overrides the caller's type, which only fills the gap. A result
    // carrying "tv" stays "tv" even when read with the default "movie".
    f.mediaType = optText(present(json, QStringLiteral("media_type")), QStringLiteral("media_type")).value_or(type);
    f.genreIds = readGenreIds(json);
    f.popularity = number(json, QStringLiteral("popularity"));
    {
        // A series' first_air_date is stored as releaseDate, which year() then reads.
        const auto [v, key] = presentEither(json, QStringLiteral("release_date"), QStringLiteral("first_air_date"));
        f.releaseDate = optText(v, key);
    }
    f.voteAverage = number(json, QStringLiteral("vote_average"));
    f.voteCount = optInteger(json, QStringLiteral("vote_count")).value_or(0);
    f.progress = number(json, QStringLiteral("progress"));
    // Read with truncation, so a position stored as a double still loads.
    f.lastPositionMs = truncated(json, QStringLiteral("last_position_ms"));
    f.seasonNumber = optInteger(json, QStringLiteral("season_number"));
    f.episodeNumber = optInteger(json, QStringLiteral("episode_number"));
    if (const auto text =
            optText(present(json, QStringLiteral("last_watched_at")), QStringLiteral("last_watched_at"))) {
        // A text that parseIso8601 cannot read fails the whole record with BadFormat instead of
        // being dropped. The parsed microsecond part is kept beside the QDateTime, whose own
        // precision stops at milliseconds.
        const auto parsed = parseIso8601(*text);
        if (!parsed)
            throw ModelReadError(ModelReadError::Kind::BadFormat,
                                 QStringLiteral("[MediaListModel] \"last_watched_at\" is not an ISO-8601 date-time"));
        f.lastWatchedAt = parsed->dateTime;
        f.lastWatchedAtMicros = parsed->microsecond;
    }
    return MediaListModel(std::move(f));
}

// Genre ids go out under "genre_ids", the key readGenreIds tries first.
ValueMap MediaListModel::toJson() const {
    ValueList genres;
    for (qint64 g : m_f.genreIds) genres.append(Value(g));
    return ValueMap{
        {QStringLiteral("adult"), Value(m_f.adult)},
        {QStringLiteral("backdrop_path"), orNull(m_f.backdropPath)},
        {QStringLiteral("id"), Value(m_f.id)},
        {QStringLiteral("title"), orNull(m_f.title)},
        {QStringLiteral("original_language"), orNull(m_f.originalLanguage)},
        {QStringLiteral("original_title"), orNull(m_f.originalTitle)},
        {QStringLiteral("overview"), Value(m_f.overview)},
        {QStringLiteral("poster_path"), orNull(m_f.posterPath)},
        {QStringLiteral("media_type"), Value(m_f.mediaType)},
        {QStringLiteral("genre_ids"), Value(genres)},
        {QStringLiteral("popularity"), Value(m_f.popularity)},
        {QStringLiteral("release_date"), orNull(m_f.releaseDate)},
        {QStringLiteral("vote_average"), Value(m_f.voteAverage)},
        {QStringLiteral("vote_count"), Value(m_f.voteCount)},
        {QStringLiteral("progress"), Value(m_f.progress)},
        {QStringLiteral("last_position_ms"), Value(m_f.lastPositionMs)},
        {QStringLiteral("season_number"), orNull(m_f.seasonNumber)},
        {QStringLiteral("episode_number"), orNull(m_f.episodeNumber)},
        {QStringLiteral("last_watched_at"),
         m_f.lastWatchedAt ? Value(formatIso8601(*m_f.lastWatchedAt, m_f.lastWatchedAtMicros)) : Value()},
    };
}

MediaListModel MediaListModel::copyWith(const Changes &changes) const {
    // Starts from a full copy and replaces only the changes that are set, so a Changes can never
    // clear an optional back to none.
    Fields f = m_f;
    if (changes.progress) f.progress = *changes.progress;
    if (changes.lastWatchedAt) {
        f.lastWatchedAt = changes.lastWatchedAt;
        // The stored sub-millisecond part belonged to the old time, so it goes with it.
        f.lastWatchedAtMicros = 0;
    }
    if (changes.seasonNumber) f.seasonNumber = changes.seasonNumber;
    if (changes.episodeNumber) f.episodeNumber = changes.episodeNumber;
    // Passing through the constructor again drops an invalid new date.
    return MediaListModel(std::move(f));
}

std::optional<QString> MediaListModel::posterUrl() const {
    return imageUrl(m_f.posterPath, QStringLiteral("w500"));
}

std::optional<QString> MediaListModel::backdropUrl() const {
    return imageUrl(m_f.backdropPath, QStringLiteral("original"));
}

QString MediaListModel::year() const {
    if (!m_f.releaseDate || m_f.releaseDate->size() < 4) return {};
    // E.g. "2019-05-01" -> "2019".
    return m_f.releaseDate->left(4);
}

QString MediaListModel::typeLabel() const {
    // Any type other than exactly "tv", including "person", is labelled "Movie".
    return m_f.mediaType == QLatin1String("tv") ? QStringLiteral("TV Series") : QStringLiteral("Movie");
}

QString MediaListModel::rating() const { return fixedOneDecimal(m_f.voteAverage); }

QString MediaListModel::fixedOneDecimal(double value) {
    // Infinity and NaN skip the digit handling and get QString::number's text.
    if (!std::isfinite(value)) return QString::number(value);
    char buf[400];
    // A tie is a value whose exact decimal expansion ends in a 5 at the second decimal; to_chars would round it to
    // even. Sixty digits show every double of a rating's magnitude exactly.
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 60);
    const std::string exact(buf, r.ptr);
    const std::size_t point = exact.find('.');
    // point + 2 is the second decimal digit, and it is a tie only when every digit after it is 0.
    // E.g. 7.25 is exactly representable, gives "7.25000…0" and is a tie.
    const bool tie = exact[point + 2] == '5' && exact.find_first_not_of('0', point + 3) == std::string::npos;
    if (tie) {
        // Keep one decimal and add one unit to it, carrying leftwards.
        std::string s = exact.substr(0, point + 2);
        // Walks from the last digit leftwards, skipping the point. "7.2" becomes "7.3", and "-0.2"
        // (from -0.25) becomes "-0.3", away from zero.
        int i = int(s.size()) - 1;
        for (; i >= 0; --i) {
            if (s[i] == '.') continue;
            if (s[i] == '-') break;
            if (s[i] != '9') {
                ++s[i];
                break;
            }
            s[i] = '0';
        }
        // If every digit was 9, the carry ran off the front, so a 1 is inserted at the start or
        // right after the minus sign.
        if (i < 0 || s[i] == '-') s.insert(std::size_t(i + 1), 1, '1');
        return QString::fromStdString(s);
    }
    // Not a tie, so the nearest one-decimal value is unique and to_chars rounds to it, e.g. 7.26
    // -> "7.3" and 0 -> "0.0".
    r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 1);
    return QString::fromLatin1(buf, r.ptr - buf);
}

QVariantList MediaListModel::qmlGenreIds() const {
    QVariantList out;
    for (qint64 g : m_f.genreIds) out.append(g);
    return out;
}

// An invalid QVariant reads as undefined in QML, matching the absent optional.
QVariant MediaListModel::qmlSeasonNumber() const { return m_f.seasonNumber ? QVariant(*m_f.seasonNumber) : QVariant(); }

QVariant MediaListModel::qmlEpisodeNumber() const {
    return m_f.episodeNumber ? QVariant(*m_f.episodeNumber) : QVariant();
}

QVariant MediaListModel::qmlLastWatchedAt() const {
    return m_f.lastWatchedAt ? QVariant(*m_f.lastWatchedAt) : QVariant();
}
