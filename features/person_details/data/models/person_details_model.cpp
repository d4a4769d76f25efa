/*
 * Reads a person answer into a PersonDetailsModel. readCredits walks combined_credits.cast and
 * keeps map entries that have a poster and an integer id, with the first of each id winning.
 * creditOf builds each credit, choosing its title and date fields by media_type. fromJson then
 * derives three views of the same credits (the top kKnownForCount by vote average, films by date,
 * series by date) and reads the person's own fields with their defaults.
 */
#include "features/person_details/data/models/person_details_model.h"

#include "core/constants/api_constants.h"
#include "core/models/json_fields.h"
#include "core/models/model_read_error.h"

#include <QSet>

#include <algorithm>
#include <optional>

namespace {

using engine::Value;
using engine::ValueMap;

constexpr const char *kModel = "PersonDetailsModel";

// A credit field: none when missing or null, its text otherwise; another kind raises.
std::optional<QString> optionalText(const ValueMap &entry, const QString &key) {
    const Value *v = entry.find(key);
    if (!v || v->isNull()) return std::nullopt;
    if (!v->isString()) jsonfield::wrongKind(kModel, key, "text", *v);
    return v->toString();
}

bool isPresent(const ValueMap &entry, const QString &key) {
    const Value *v = entry.find(key);
    return v && !v->isNull();
}

// The credit of one cast entry (its id already read). Raises ModelReadError for a field of the wrong kind.
MediaListModel creditOf(const ValueMap &entry, qint64 id) {
    const Value *kind = entry.find(QStringLiteral("media_type"));
    // Only the exact text "tv" makes a series; a missing, null, non-text or other value reads as a
    // film, using title and release_date.
    const bool series = kind && kind->isString() && kind->toString() == QLatin1String("tv");

    MediaListModel::Fields f;
    f.adult = false;
    f.backdropPath = optionalText(entry, QStringLiteral("backdrop_path"));
    f.id = id;
    // A credit whose title field is absent or null is kept as "Untitled" rather than dropped.
    f.title = optionalText(entry, series ? QStringLiteral("name") : QStringLiteral("title"))
                  .value_or(QStringLiteral("Untitled"));
    f.overview = optionalText(entry, QStringLiteral("overview")).value_or(QString());
    f.posterPath = optionalText(entry, QStringLiteral("poster_path"));
    f.mediaType = series ? QStringLiteral("tv") : QStringLiteral("movie");
    f.releaseDate = optionalText(entry, series ? QStringLiteral("first_air_date") : QStringLiteral("release_date"));
    // A missing or null vote leaves voteAverage as Fields sets it; any other non-number raises and
    // drops this entry.
    if (const Value *vote = entry.find(QStringLiteral("vote_average")); vote && !vote->isNull()) {
        if (!vote->isNumber()) jsonfield::wrongKind(kModel, QStringLiteral("vote_average"), "a number", *vote);
        f.voteAverage = vote->toDouble();
    }
    return MediaListModel(std::move(f));
}

QList<MediaListModel> readCredits(const ValueMap &json) {
    QList<MediaListModel> credits;
    const Value combined = json.value(QStringLiteral("combined_credits"));
    const Value cast = combined[QStringLiteral("cast")];
    // An answer without a cast list gives no credits rather than failing the person.
    if (!cast.isList()) return credits;
    const engine::ValueList entries = cast.toList();
    credits.reserve(entries.size());
    QSet<qint64> taken;
    taken.reserve(entries.size());
    for (const Value &value : entries) {
        if (!value.isMap()) continue;
        const ValueMap entry = value.toMap();
        // The poster check comes before the id is taken, so an entry without a poster never blocks
        // a later entry with the same id.
        if (!isPresent(entry, QStringLiteral("poster_path"))) continue;
        const Value *idValue = entry.find(QStringLiteral("id"));
        if (!idValue || idValue->isNull()) continue;
        // An id of another kind fails the whole person.
        if (!idValue->isInt()) jsonfield::wrongKind(kModel, QStringLiteral("combined_credits.cast.id"), "an integer", *idValue);
        const qint64 id = idValue->toInt();
        // e.g. two entries with id 7: the second is skipped even when the first was dropped for a
        // bad field.
        if (taken.contains(id)) continue;
        // Inserted before creditOf runs, which is why a dropped entry still blocks later
        // duplicates.
        taken.insert(id);
        try {
            credits.append(creditOf(entry, id));
        } catch (const ModelReadError &) {
            // Dropped; its id stays taken.
        }
    }
    return credits;
}

QList<MediaListModel> ofType(const QList<MediaListModel> &credits, const QString &mediaType) {
    QList<MediaListModel> out;
    for (const MediaListModel &credit : credits)
        if (credit.mediaType() == mediaType) out.append(credit);
    return out;
}

}  // namespace

QList<MediaListModel> PersonDetailsModel::sortedByReleaseDate(QList<MediaListModel> credits) {
    std::stable_sort(credits.begin(), credits.end(), [](const MediaListModel &a, const MediaListModel &b) {
        // Undated credits compare as empty text, which is smallest, so they end up last; e.g.
        // "2021-05-01" sorts before "2019-12-31".
        return a.releaseDate().value_or(QString()) > b.releaseDate().value_or(QString());
    });
    return credits;
}

PersonDetailsModel PersonDetailsModel::fromJson(const ValueMap &json) {
    Fields f;
    const QString profilePath = jsonfield::text(json, QStringLiteral("profile_path"), kModel);
    const QList<MediaListModel> credits = readCredits(json);

    f.knownFor = credits;
    // Stable, so credits with equal votes keep their cast order before the cut.
    std::stable_sort(f.knownFor.begin(), f.knownFor.end(), [](const MediaListModel &a, const MediaListModel &b) {
        return a.voteAverage() > b.voteAverage();
    });
    // e.g. 20 credits keep their top 15; 10 credits keep all 10.
    if (f.knownFor.size() > kKnownForCount) f.knownFor.resize(kKnownForCount);
    // Films and series come from the full deduplicated list, not the trimmed knownFor, so a credit
    // can appear in both.
    f.movieCredits = sortedByReleaseDate(ofType(credits, QStringLiteral("movie")));
    f.tvCredits = sortedByReleaseDate(ofType(credits, QStringLiteral("tv")));

    f.id = jsonfield::integer(json, QStringLiteral("id"), kModel, 0);
    f.name = jsonfield::text(json, QStringLiteral("name"), kModel, QStringLiteral("Unknown"));
    f.biography = jsonfield::text(json, QStringLiteral("biography"), kModel);
    // An empty path names no picture, like a missing one.
    f.profileUrl =
        profilePath.isEmpty() ? QString() : ApiConstants::imageServerUrl() + QStringLiteral("/t/p/w500") + profilePath;
    f.birthday = jsonfield::text(json, QStringLiteral("birthday"), kModel);
    f.placeOfBirth = jsonfield::text(json, QStringLiteral("place_of_birth"), kModel);
    f.knownForDepartment =
        jsonfield::text(json, QStringLiteral("known_for_department"), kModel, QStringLiteral("Acting"));
    return PersonDetailsModel(std::move(f));
}
