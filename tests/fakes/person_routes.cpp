// The movie database fake's people: /3/person/{id} for the people of the demo catalogue and for everyone the cast
// of one of its titles names, with their combined credits (append_to_response=combined_credits) drawn from the
// catalogue's films and series.
#include "catalogue.h"
#include "details_routes.h"
#include "fake_services.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace fakes {

namespace {

// A linear search on the integer "id" field. When nothing matches, the result is an empty object,
// and callers treat that as "absent".
QJsonObject byId(const QJsonArray &entries, qint64 id) {
    for (const QJsonValue &v : entries)
        if (v.toObject().value(QStringLiteral("id")).toInteger() == id) return v.toObject();
    return {};
}

// One cast entry and how it differs from the catalogue's title.
struct Credit {
    const char *mediaType;  // "movie" or "tv"
    qint64 id;
    const char *character;
    // NoPoster drops the title's poster_path, and Undated drops the date field that fits the
    // credit's media type.
    enum Tweak { None, NoPoster, Undated } tweak = None;
};

// What the catalogue's person list lacks: the details and the cast of each person.
struct PersonDetails {
    qint64 id;
    const char *biography;
    // An empty string means "no value"; textOrNull turns it into JSON null.
    const char *birthday;      // "" for none
    const char *placeOfBirth;  // "" for none
    QList<Credit> cast;
};

// Built once, on the first call. Name, gender, popularity and picture are not kept here:
// personAnswer joins them in from the catalogue people fixture by id. Each cast's order becomes
// the order of combined_credits.
const QList<PersonDetails> &people() {
    static const QList<PersonDetails> list = {
        // More than fifteen credits, one of them twice, one without a poster and one without a date.
        {9001,
         "Asha Verma grew up in a family of stage actors in Pune and made her screen debut in a monsoon thriller. "
         "Over fifteen years she has moved between action films, quiet family dramas and long-running series, and "
         "is known for doing her own stunts. She also teaches at a film school in Mumbai, where she runs a yearly "
         "workshop on acting for the camera, and produces short films by first-time directors.",
         "1986-03-14", "Pune, Maharashtra, India",
         {{"movie", 5001, "Inspector Kavya"},  {"movie", 5012, "Meera"},        {"movie", 5002, "Dr. Anand"},
          {"movie", 5003, "Lata"},             {"tv", 6001, "Nisha"},           {"movie", 5004, "Herself"},
          {"movie", 5005, "Rani"},             {"movie", 5006, "Captain Rao"},  {"movie", 5001, "Kavya (voice)"},
          {"movie", 5007, "Pooja"},            {"tv", 6003, "Anjali"},          {"movie", 5008, "Sita"},
          {"movie", 5009, "Devika"},           {"movie", 5010, "Zara"},         {"movie", 5017, "Guest", Credit::NoPoster},
          {"movie", 5011, "Commander Iyer"},   {"movie", 5013, "Leela"},        {"tv", 6005, "Host"},
          {"movie", 5014, "Tara"},             {"movie", 5015, "Ananya"},       {"movie", 5018, "Narrator", Credit::Undated},
          {"movie", 5016, "Roshni"}}},
        // Three films and two series.
        {9002,
         "Rohan Mehta is a director and occasional actor whose films follow ordinary people through one long night. "
         "He started in television and still directs a series every few years.",
         "1979-11-02", "New Delhi, India",
         {{"movie", 5003, "Director's cameo"},
          {"tv", 6004, "Self"},
          {"movie", 5006, "Taxi driver"},
          {"tv", 6002, "Professor Malhotra"},
          {"movie", 5009, "Ravi"}}},
        {9003,
         "Meera Nair came to acting from classical dance. She is best known for the coastal family saga that ran "
         "for five seasons.",
         "1991-07-21", "Kochi, Kerala, India",
         {{"tv", 6001, "Meenakshi"}, {"movie", 5005, "Gauri"}, {"movie", 5007, "Anu"}, {"tv", 6006, "Diya"}}},
        // No birthday and no place of birth.
        {9004, "Kabir Sethi writes and sometimes acts in the stories he writes.", "", "",
         {{"movie", 5016, "Vikram"}, {"tv", 6002, "Arjun"}, {"movie", 5019, "Kabir"}}},
        // No biography.
        {9005, "", "1995-01-09", "Jaipur, Rajasthan, India",
         {{"movie", 5021, "Tara"}, {"movie", 5022, "Conductor"}}},
    };
    return list;
}

// Starts from the catalogue title with the credit's id, or from an empty object if there is none,
// and adds the credit's own fields. Example: person 9001's ninth credit (order 8) is film 5001, so
// its credit_id is "fx_credit_5001_8", which differs from the "fx_credit_5001_0" of that person's
// first 5001 credit. Series 6001 at order 4 gets episode_count 12.
QJsonObject castEntry(const Credit &credit, const QJsonArray &films, const QJsonArray &series, int order) {
    const bool isSeries = QLatin1String(credit.mediaType) == QLatin1String("tv");
    QJsonObject entry = byId(isSeries ? series : films, credit.id);
    entry.insert(QStringLiteral("media_type"), QLatin1String(credit.mediaType));
    entry.insert(QStringLiteral("character"), QLatin1String(credit.character));
    entry.insert(QStringLiteral("credit_id"), QStringLiteral("fx_credit_%1_%2").arg(credit.id).arg(order));
    if (isSeries) entry.insert(QStringLiteral("episode_count"), 8 + order);
    if (credit.tweak == Credit::NoPoster) entry.remove(QStringLiteral("poster_path"));
    if (credit.tweak == Credit::Undated) entry.remove(isSeries ? QStringLiteral("first_air_date") : QStringLiteral("release_date"));
    return entry;
}

// The first character being NUL means an empty string, which becomes null.
QJsonValue textOrNull(const char *text) {
    return *text ? QJsonValue(QString::fromUtf8(text)) : QJsonValue(QJsonValue::Null);
}

// The 404 uses the movie database's error body, with status_code 34.
FakeReply notFound() {
    return FakeReply::json(
        QByteArray(R"({"success":false,"status_code":34,"status_message":"The resource you requested could not be found."})"),
        404);
}

// append_to_response is a comma list, so "images,combined_credits" asks for credits and "images"
// does not; empty items are skipped.
bool wantsCredits(const FakeRequest &request) {
    return request.query.queryItemValue(QStringLiteral("append_to_response"), QUrl::FullyDecoded)
        .split(QLatin1Char(','), Qt::SkipEmptyParts)
        .contains(QStringLiteral("combined_credits"));
}

// A person the catalogue's person list lacks, made from the casts that name them: their name and picture as the
// casts give them, and one credit per title they play in. Nothing when no cast names them.
std::optional<QJsonObject> castMember(qint64 id, bool withCredits) {
    // member becomes the first cast entry that names `id`, and the answer takes its name and
    // profile_path from it.
    QJsonObject member;
    QJsonArray credits;
    // Every catalogue title's cast is searched. A person named twice in one cast gets two credits,
    // and the credit_id is built from the title and person ids.
    const auto collect = [&](const QJsonArray &titles, const QString &mediaType) {
        for (const QJsonValue &v : titles) {
            const QJsonObject title = v.toObject();
            const qint64 titleId = title.value(QStringLiteral("id")).toInteger();
            for (const QJsonValue &c : castOf(titleId, mediaType)) {
                const QJsonObject entry = c.toObject();
                if (entry.value(QStringLiteral("id")).toInteger() != id) continue;
                if (member.isEmpty()) member = entry;
                QJsonObject credit = title;
                credit.insert(QStringLiteral("media_type"), mediaType);
                credit.insert(QStringLiteral("character"), entry.value(QStringLiteral("character")));
                credit.insert(QStringLiteral("credit_id"), QStringLiteral("fx_credit_%1_%2").arg(titleId).arg(id));
                // Series credits here always carry episode_count 6, unlike the 8 + order of
                // castEntry.
                if (mediaType == QLatin1String("tv")) credit.insert(QStringLiteral("episode_count"), 6);
                credits.append(credit);
            }
        }
    };
    collect(catalogue().films, QStringLiteral("movie"));
    collect(catalogue().series, QStringLiteral("tv"));
    // A person no cast names gets no answer, and personAnswer turns that into the 404.
    if (member.isEmpty()) return std::nullopt;

    const QString name = member.value(QStringLiteral("name")).toString();
    // The biography counts the credits found: three credits give "… plays supporting parts in 3 of
    // the catalogue's titles."
    QJsonObject person{
        {QStringLiteral("adult"), false},
        {QStringLiteral("also_known_as"), QJsonArray()},
        {QStringLiteral("biography"),
         QStringLiteral("%1 plays supporting parts in %2 of the catalogue's titles.").arg(name).arg(credits.size())},
        {QStringLiteral("birthday"), QJsonValue(QJsonValue::Null)},
        {QStringLiteral("deathday"), QJsonValue(QJsonValue::Null)},
        {QStringLiteral("gender"), 0},
        {QStringLiteral("id"), id},
        {QStringLiteral("known_for_department"), QStringLiteral("Acting")},
        {QStringLiteral("name"), name},
        {QStringLiteral("place_of_birth"), QJsonValue(QJsonValue::Null)},
        {QStringLiteral("popularity"), 1.5},
        {QStringLiteral("profile_path"), member.value(QStringLiteral("profile_path"))},
    };
    // Credits are always collected, because the biography needs their number; they are attached
    // only when requested.
    if (withCredits)
        person.insert(QStringLiteral("combined_credits"),
                      QJsonObject{{QStringLiteral("cast"), credits}, {QStringLiteral("crew"), QJsonArray()}});
    return person;
}

// The rest of the path must be an integer: "/3/person/9001" gives 9001. "/3/person/9001/images"
// fails toLongLong and is answered 404.
FakeReply personAnswer(const FakeRequest &request) {
    static const QString prefix = QStringLiteral("/3/person/");
    bool ok = false;
    const qint64 id = request.path.mid(prefix.size()).toLongLong(&ok);
    if (!ok) return notFound();
    // The full answer needs both the fixture summary and a details entry; lacking either, the
    // person is built from the casts instead.
    const QJsonObject summary = byId(fixtureResults(QStringLiteral("movie_database/catalogue_people.json")), id);
    const PersonDetails *details = nullptr;
    // The loop keeps the last match; the ids in people() are distinct, so at most one can match.
    for (const PersonDetails &p : people())
        if (p.id == id) details = &p;
    if (summary.isEmpty() || !details) {
        const std::optional<QJsonObject> member = castMember(id, wantsCredits(request));
        if (!member) return notFound();
        return FakeReply::json(QJsonDocument(*member).toJson(QJsonDocument::Compact));
    }

    // Name, gender, department, popularity and picture come from the fixture summary; biography,
    // birthday and place of birth come from the details table.
    QJsonObject person{
        {QStringLiteral("adult"), false},
        {QStringLiteral("also_known_as"), QJsonArray()},
        {QStringLiteral("biography"), QString::fromUtf8(details->biography)},
        {QStringLiteral("birthday"), textOrNull(details->birthday)},
        {QStringLiteral("deathday"), QJsonValue(QJsonValue::Null)},
        {QStringLiteral("gender"), summary.value(QStringLiteral("gender"))},
        {QStringLiteral("id"), id},
        {QStringLiteral("known_for_department"), summary.value(QStringLiteral("known_for_department"))},
        {QStringLiteral("name"), summary.value(QStringLiteral("name"))},
        {QStringLiteral("place_of_birth"), textOrNull(details->placeOfBirth)},
        {QStringLiteral("popularity"), summary.value(QStringLiteral("popularity"))},
        {QStringLiteral("profile_path"), summary.value(QStringLiteral("profile_path"))},
    };
    // The film and series fixtures are read only when credits are requested.
    if (wantsCredits(request)) {
        const QJsonArray films = fixtureResults(QStringLiteral("movie_database/catalogue_movies.json"));
        const QJsonArray series = fixtureResults(QStringLiteral("movie_database/catalogue_series.json"));
        QJsonArray cast;
        int order = 0;
        // order grows by one per credit, so every credit_id and series episode_count within one
        // person is distinct.
        for (const Credit &credit : details->cast) cast.append(castEntry(credit, films, series, order++));
        person.insert(QStringLiteral("combined_credits"),
                      QJsonObject{{QStringLiteral("cast"), cast}, {QStringLiteral("crew"), QJsonArray()}});
    }
    return FakeReply::json(QJsonDocument(person).toJson(QJsonDocument::Compact));
}

}  // namespace

// The wildcard sends every GET under /3/person/ to personAnswer, which does its own id parsing and
// 404s.
void installPersonRoutes(FakeServer &server) {
    server.route("GET", QStringLiteral("/3/person/*"), personAnswer);
}

}  // namespace fakes
