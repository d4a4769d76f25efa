// The details answers of the demo catalogue: every film and series of the catalogue fixtures gets a full record
// made from its list entry, with named genres, a runtime, a cast led by the catalogue's people and, for a series,
// seasons and episodes. Some titles carry the awkward cases the pages must handle.
#include "details_routes.h"

#include "catalogue.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace fakes {

namespace {

// Ids absent from the table answer "Genre <id>", e.g. 12345 gives "Genre 12345".
QString genreName(qint64 id) {
    static const QHash<qint64, QString> names{
        {28, QStringLiteral("Action")},       {12, QStringLiteral("Adventure")},  {16, QStringLiteral("Animation")},
        {35, QStringLiteral("Comedy")},       {80, QStringLiteral("Crime")},      {99, QStringLiteral("Documentary")},
        {18, QStringLiteral("Drama")},        {10751, QStringLiteral("Family")},  {14, QStringLiteral("Fantasy")},
        {36, QStringLiteral("History")},      {27, QStringLiteral("Horror")},     {10402, QStringLiteral("Music")},
        {9648, QStringLiteral("Mystery")},    {10749, QStringLiteral("Romance")}, {878, QStringLiteral("Science Fiction")},
        {53, QStringLiteral("Thriller")},     {10752, QStringLiteral("War")},     {37, QStringLiteral("Western")},
        {10759, QStringLiteral("Action & Adventure")}, {10765, QStringLiteral("Sci-Fi & Fantasy")},
        {10768, QStringLiteral("War & Politics")},     {10762, QStringLiteral("Kids")}};
    return names.value(id, QStringLiteral("Genre %1").arg(id));
}

// Callers pair this body with status 404.
QJsonObject notFound() {
    return {{QStringLiteral("success"), false},
            {QStringLiteral("status_code"), 34},
            {QStringLiteral("status_message"), QStringLiteral("The resource you requested could not be found.")}};
}

FakeReply answer(const QJsonObject &body, int status = 200) {
    return FakeReply::json(QJsonDocument(body).toJson(QJsonDocument::Compact), status);
}

// Both id and media type must match, since a film and a series can share an id.
bool knownFor(const QJsonObject &person, qint64 id, const QString &type) {
    for (const QJsonValue &v : person.value(QStringLiteral("known_for")).toArray()) {
        const QJsonObject k = v.toObject();
        if (k.value(QStringLiteral("id")).toInteger() == id && k.value(QStringLiteral("media_type")).toString() == type)
            return true;
    }
    return false;
}

}  // namespace

// 18 members: the catalogue people known for the title first, then the other catalogue people, then made-up
// names (every third without a picture).
QJsonArray castOf(qint64 id, const QString &type) {
    QJsonArray lead, rest;
    // Character numbers count members added so far across both lists, so they follow catalogue
    // order, not the final cast order.
    for (const QJsonValue &v : catalogue().people) {
        const QJsonObject p = v.toObject();
        QJsonObject member{{QStringLiteral("id"), p.value(QStringLiteral("id"))},
                           {QStringLiteral("name"), p.value(QStringLiteral("name"))},
                           {QStringLiteral("character"), QStringLiteral("Lead %1").arg(lead.size() + rest.size() + 1)},
                           {QStringLiteral("profile_path"), p.value(QStringLiteral("profile_path"))}};
        (knownFor(p, id, type) ? lead : rest).append(member);
    }
    QJsonArray cast = lead;
    for (const QJsonValue &v : rest) cast.append(v);
    // Made-up members only fill up to 18; with 18 or more catalogue people the cast is longer and
    // has no made-up names.
    for (int i = int(cast.size()); i < 18; ++i) {
        // Ids depend on id % 50 and the slot: title 123 gives 23, so slot 5 is 9100 + 460 + 5 =
        // 9565; titles with equal id % 50 share these made-up ids.
        const qint64 personId = 9100 + (id % 50) * 20 + i;
        cast.append(QJsonObject{{QStringLiteral("id"), personId},
                                {QStringLiteral("name"), QStringLiteral("Supporting Actor %1").arg(i + 1)},
                                {QStringLiteral("character"), QStringLiteral("Role %1").arg(i + 1)},
                                {QStringLiteral("profile_path"),
                                 i % 3 == 0 ? QJsonValue() : QJsonValue(QStringLiteral("/fx_p_%1.png").arg(personId))}});
    }
    return cast;
}

namespace {

QJsonObject credits(qint64 id, const QString &type) {
    return {{QStringLiteral("cast"), castOf(id, type)}, {QStringLiteral("crew"), QJsonArray()}};
}

QJsonArray namedGenres(const QJsonObject &entry) {
    QJsonArray genres;
    for (const QJsonValue &g : entry.value(QStringLiteral("genre_ids")).toArray())
        genres.append(QJsonObject{{QStringLiteral("id"), g.toInteger()}, {QStringLiteral("name"), genreName(g.toInteger())}});
    return genres;
}

// The list entry is copied, its list-only genre_ids and media_type are dropped and the details
// fields are added.
QJsonObject filmDetails(const QJsonObject &entry) {
    const qint64 id = entry.value(QStringLiteral("id")).toInteger();
    QJsonObject d = entry;
    d.remove(QStringLiteral("genre_ids"));
    d.remove(QStringLiteral("media_type"));
    d.insert(QStringLiteral("genres"), namedGenres(entry));
    // id % 9 is 0 to 8, so e.g. id 100 gives 100 % 9 = 1 and a runtime of 94.
    d.insert(QStringLiteral("runtime"), 85 + int(id % 9) * 9);  // 85 to 157 minutes
    // Budget is 0 to 39 million, and revenue below is always 2.5 times it.
    d.insert(QStringLiteral("budget"), 1000000 * (id % 40));
    d.insert(QStringLiteral("revenue"), 2500000 * (id % 40));
    d.insert(QStringLiteral("status"), QStringLiteral("Released"));
    d.insert(QStringLiteral("tagline"), QStringLiteral("Every journey has a story."));
    d.insert(QStringLiteral("origin_country"), QJsonArray{QStringLiteral("IN")});
    d.insert(QStringLiteral("spoken_languages"),
             QJsonArray{QJsonObject{{QStringLiteral("english_name"), QStringLiteral("Hindi")},
                                    {QStringLiteral("iso_639_1"), QStringLiteral("hi")},
                                    {QStringLiteral("name"), QStringLiteral("हिन्दी")}}});
    d.insert(QStringLiteral("credits"), credits(id, QStringLiteral("movie")));
    return d;
}

// Season layouts: 6001 has specials (season 0) before seasons 1 to 3; 6002 starts at season 2; the others
// have one to three seasons.
QList<int> seasonNumbers(qint64 seriesId) {
    if (seriesId == 6001) return {0, 1, 2, 3};
    if (seriesId == 6002) return {2, 3};
    QList<int> out;
    // 1 + id % 3 seasons numbered from 1, e.g. id 7 gives 7 % 3 = 1, so seasons 1 and 2.
    for (int n = 1; n <= 1 + int(seriesId % 3); ++n) out.append(n);
    return out;
}

// Specials have 2 episodes; others 5 to 8, e.g. series 7 season 2 gives (7 + 2) % 4 = 1, so 6.
int episodeCount(qint64 seriesId, int season) { return season == 0 ? 2 : 5 + int((seriesId + season) % 4); }

QJsonObject seriesDetails(const QJsonObject &entry) {
    const qint64 id = entry.value(QStringLiteral("id")).toInteger();
    const QString name = entry.value(QStringLiteral("name")).toString();
    QJsonObject d = entry;
    d.remove(QStringLiteral("genre_ids"));
    d.remove(QStringLiteral("media_type"));
    d.insert(QStringLiteral("genres"), namedGenres(entry));
    QJsonArray seasons;
    // Specials count toward number_of_episodes but not number_of_seasons, so 6001 reports 3
    // seasons with 2 extra episodes.
    int numbered = 0, episodes = 0;
    for (int n : seasonNumbers(id)) {
        if (n > 0) ++numbered;
        episodes += episodeCount(id, n);
        // Season ids are id * 100 + n, matching the "id" of the season answer built below.
        seasons.append(QJsonObject{
            {QStringLiteral("air_date"), QStringLiteral("%1-06-01").arg(2016 + n)},
            {QStringLiteral("episode_count"), episodeCount(id, n)},
            {QStringLiteral("id"), id * 100 + n},
            {QStringLiteral("name"), n == 0 ? QStringLiteral("Specials") : QStringLiteral("Season %1").arg(n)},
            {QStringLiteral("overview"), QStringLiteral("Season %1 of %2.").arg(n).arg(name)},
            {QStringLiteral("poster_path"), QStringLiteral("/fx_p_%1_s%2.png").arg(id).arg(n)},
            {QStringLiteral("season_number"), n},
            {QStringLiteral("vote_average"), 7.0 + n / 10.0}});
    }
    d.insert(QStringLiteral("seasons"), seasons);
    d.insert(QStringLiteral("number_of_seasons"), numbered);
    d.insert(QStringLiteral("number_of_episodes"), episodes);
    d.insert(QStringLiteral("episode_run_time"), QJsonArray{42});
    // Only even ids are marked in production.
    d.insert(QStringLiteral("in_production"), id % 2 == 0);
    d.insert(QStringLiteral("languages"), QJsonArray{QStringLiteral("hi")});
    d.insert(QStringLiteral("status"), QStringLiteral("Returning Series"));
    d.insert(QStringLiteral("type"), QStringLiteral("Scripted"));
    d.insert(QStringLiteral("networks"),
             QJsonArray{QJsonObject{{QStringLiteral("id"), 213}, {QStringLiteral("logo_path"), QJsonValue()},
                                    {QStringLiteral("name"), QStringLiteral("Streamline")},
                                    {QStringLiteral("origin_country"), QStringLiteral("IN")}}});
    d.insert(QStringLiteral("last_episode_to_air"), QJsonValue());
    d.insert(QStringLiteral("credits"), credits(id, QStringLiteral("tv")));
    return d;
}

// Episode 2 of every season has no overview and episode 3 no runtime; every episode has a still.
QJsonObject season(qint64 seriesId, const QString &seriesName, int n) {
    QJsonArray episodes;
    // Episode ids are seriesId * 10000 + n * 100 + e; episode 2 gets an empty overview string
    // rather than null, and episode 3 a null runtime.
    for (int e = 1; e <= episodeCount(seriesId, n); ++e) {
        episodes.append(QJsonObject{
            {QStringLiteral("id"), seriesId * 10000 + n * 100 + e},
            {QStringLiteral("name"), QStringLiteral("Chapter %1").arg(e)},
            {QStringLiteral("overview"),
             e == 2 ? QString() : QStringLiteral("Episode %1 of %2, season %3.").arg(e).arg(seriesName).arg(n)},
            {QStringLiteral("episode_number"), e},
            {QStringLiteral("season_number"), n},
            {QStringLiteral("still_path"), QStringLiteral("/fx_b_%1_%2_%3.png").arg(seriesId).arg(n).arg(e)},
            {QStringLiteral("runtime"), e == 3 ? QJsonValue() : QJsonValue(38 + e)},
            {QStringLiteral("vote_average"), 7.5},
            {QStringLiteral("air_date"), QStringLiteral("%1-06-%2").arg(2016 + n).arg(e, 2, 10, QLatin1Char('0'))}});
    }
    // The string _id sits beside the numeric id, which equals the season's id in the series
    // details.
    return {{QStringLiteral("_id"), QStringLiteral("s%1_%2").arg(seriesId).arg(n)},
            {QStringLiteral("id"), seriesId * 100 + n},
            {QStringLiteral("name"), n == 0 ? QStringLiteral("Specials") : QStringLiteral("Season %1").arg(n)},
            {QStringLiteral("season_number"), n},
            {QStringLiteral("episodes"), episodes}};
}

FakeReply movie(const FakeRequest &request) {
    static const QRegularExpression path(QStringLiteral("^/3/movie/(\\d+)$"));
    const auto m = path.match(request.path);
    if (!m.hasMatch()) return answer(notFound(), 404);
    const auto it = catalogue().filmsById.find(m.captured(1).toLongLong());
    if (it == catalogue().filmsById.end()) return answer(notFound(), 404);
    return answer(filmDetails(*it));
}

FakeReply tv(const FakeRequest &request) {
    // The optional group reads a season path; /3/tv/ID alone gives the series details.
    static const QRegularExpression path(QStringLiteral("^/3/tv/(\\d+)(?:/season/(\\d+))?$"));
    const auto m = path.match(request.path);
    if (!m.hasMatch()) return answer(notFound(), 404);
    const auto it = catalogue().seriesById.find(m.captured(1).toLongLong());
    if (it == catalogue().seriesById.end()) return answer(notFound(), 404);
    if (m.captured(2).isEmpty()) return answer(seriesDetails(*it));
    const int n = m.captured(2).toInt();
    // The season must belong to the series' layout, e.g. /3/tv/6002/season/1 is 404 because 6002
    // starts at season 2.
    if (!seasonNumbers(it.key()).contains(n)) return answer(notFound(), 404);
    return answer(season(it.key(), it->value(QStringLiteral("name")).toString(), n));
}

}  // namespace

FakeReply discoverByCast(const FakeRequest &request, const QString &mediaType) {
    // A missing or non-numeric with_cast reads as 0.
    const qint64 personId = request.query.queryItemValue(QStringLiteral("with_cast")).toLongLong();
    const QHash<qint64, QJsonObject> &pool = mediaType == QLatin1String("tv") ? catalogue().seriesById : catalogue().filmsById;
    QJsonArray found;
    // Results are the matching person's known_for titles of the asked media type that the
    // catalogue holds, in known_for order, on a single page.
    for (const QJsonValue &v : catalogue().people) {
        const QJsonObject p = v.toObject();
        if (p.value(QStringLiteral("id")).toInteger() != personId) continue;
        for (const QJsonValue &k : p.value(QStringLiteral("known_for")).toArray()) {
            const QJsonObject known = k.toObject();
            const qint64 id = known.value(QStringLiteral("id")).toInteger();
            if (known.value(QStringLiteral("media_type")).toString() == mediaType && pool.contains(id))
                found.append(pool.value(id));
        }
    }
    return answer({{QStringLiteral("page"), 1},
                   {QStringLiteral("results"), found},
                   {QStringLiteral("total_pages"), 1},
                   {QStringLiteral("total_results"), found.size()}});
}

void installDetailsRoutes(FakeServer &server) {
    // Film and series lookups go to separate handlers; anything they cannot match answers the
    // not-found body with 404.
    server.route("GET", QStringLiteral("/3/movie/*"), movie);
    server.route("GET", QStringLiteral("/3/tv/*"), tv);
}

}  // namespace fakes
