/*
 * Reads the stream backend's server and source records from engine values, checking each field's
 * kind through the jsonfield helpers. Maps a server's scraper key to the name shown in the player.
 * The two fromJson readers are independent of each other, and getName reads only the scraper and
 * name fields of an already parsed server.
 */
#include "features/player/data/scraper_models.h"

#include "core/models/json_fields.h"

#include <QHash>

namespace {

// Record names handed to every jsonfield check and wrongKind call, so a report says which record
// held the bad field.
constexpr const char *kServer = "ScraperServer";
constexpr const char *kSource = "ScraperSource";

qint64 serverId(const engine::Value &value) {
    if (value.isInt()) return value.toInt();
    if (value.isString()) {
        const QString text = value.toString();
        // An empty text starts false and stays false, giving 0. The digit scan also turns away a
        // sign that toLongLong alone would accept, so "-5" gives 0 while "42" gives 42.
        bool digitsOnly = !text.isEmpty();
        for (const QChar c : text) digitsOnly = digitsOnly && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        bool ok = false;
        // ok catches a digit-only text too long for a qint64: twenty nines pass the scan but fail
        // the parse, and give 0.
        const qint64 n = text.toLongLong(&ok);
        if (digitsOnly && ok) return n;
    }
    return 0;
}

QStringList textList(const engine::ValueMap &json, const QString &key) {
    const engine::Value value = json.value(key);
    // A null value reads as an empty list; only a present value of another kind is reported.
    if (value.isNull()) return {};
    if (!value.isList()) jsonfield::wrongKind(kServer, key, "a list of texts", value);
    QStringList out;
    for (const engine::Value &item : value.toList()) {
        // The key gets "[]" appended, so the report names an item of the list rather than the list
        // itself.
        if (!item.isString()) jsonfield::wrongKind(kServer, key + QStringLiteral("[]"), "text", item);
        out.append(item.toString());
    }
    return out;
}

}  // namespace

ScraperServer ScraperServer::fromJson(const engine::ValueMap &json) {
    ScraperServer server;
    server.id = serverId(json.value(QStringLiteral("id")));
    server.name = jsonfield::text(json, QStringLiteral("name"), kServer);
    server.scraper = jsonfield::text(json, QStringLiteral("scraper"), kServer);
    server.quality = jsonfield::text(json, QStringLiteral("quality"), kServer);
    server.webSupport = jsonfield::flag(json, QStringLiteral("web_support"), kServer, false);
    jsonfield::flag(json, QStringLiteral("dl_support"), kServer, false);
    jsonfield::integer(json, QStringLiteral("high_priority"), kServer, 10);
    server.types = textList(json, QStringLiteral("types"));
    return server;
}

ScraperSource ScraperSource::fromJson(const engine::ValueMap &json) {
    ScraperSource source;
    source.id = jsonfield::text(json, QStringLiteral("id"), kSource);
    source.orgUri = jsonfield::text(json, QStringLiteral("org_uri"), kSource);
    source.quality = jsonfield::text(json, QStringLiteral("quality"), kSource);
    source.label = jsonfield::text(json, QStringLiteral("label"), kSource);
    for (const char *key : {"provider", "url", "type"}) jsonfield::text(json, QString::fromLatin1(key), kSource);
    return source;
}

QString ServerNameHelper::getName(const std::optional<ScraperServer> &server) {
    // Built once on first use and shared by later calls; initialisation of a function-local static
    // is thread-safe in C++.
    static const QHash<QString, QString> names = {
        {QStringLiteral("nitro"), QStringLiteral("Desi Stream")},
        {QStringLiteral("mbox"), QStringLiteral("Bharat Play")},
        {QStringLiteral("mhbox"), QStringLiteral("Maha Play")},
        {QStringLiteral("bkl-blast"), QStringLiteral("Desi Blast")},
        {QStringLiteral("rive-citadel"), QStringLiteral("Citadel")},
        {QStringLiteral("watchout"), QStringLiteral("Multi Stream")},
        {QStringLiteral("holly"), QStringLiteral("Lolly Stream")},
        {QStringLiteral("rive-primevids"), QStringLiteral("Prime Stream")},
        {QStringLiteral("stvv"), QStringLiteral("Star Stream")},
        {QStringLiteral("imovr"), QStringLiteral("Top Stream")},
        {QStringLiteral("awsind"), QStringLiteral("India Play")},
        {QStringLiteral("castle"), QStringLiteral("Cast Play")},
        {QStringLiteral("ophim"), QStringLiteral("Asia Play")},
        {QStringLiteral("yomovies"), QStringLiteral("StreamX")},
        {QStringLiteral("rive-asiacloud"), QStringLiteral("Asia Cloud")},
        {QStringLiteral("toonstream"), QStringLiteral("Toon Stream")},
        {QStringLiteral("vidapi"), QStringLiteral("Vid Stream")},
        {QStringLiteral("levi"), QStringLiteral("Heaven Stream")},
        {QStringLiteral("tamilblasters"), QStringLiteral("Tamil Stream")},
        {QStringLiteral("rive-flowcast"), QStringLiteral("Flow Stream")},
        {QStringLiteral("hdhub4u"), QStringLiteral("4K Stream")},
        {QStringLiteral("k4khdhub"), QStringLiteral("4K Hub")},
        {QStringLiteral("filmyfly"), QStringLiteral("Fly Stream")},
        {QStringLiteral("streamflix"), QStringLiteral("StreamFlix")},
        {QStringLiteral("rive-guru"), QStringLiteral("Guru Stream")},
        {QStringLiteral("rive-hindicast"), QStringLiteral("Hindi Stream")},
        {QStringLiteral("em-8"), QStringLiteral("Vid Hindi")},
    };
    // An empty optional gets "Auto" without a table lookup.
    if (!server) return QStringLiteral("Auto");
    // The key is trimmed and lower-cased first, so " ABC " finds the entry for "abc". An unknown
    // key falls back to the server's own name, which may itself be empty.
    return names.value(server->scraper.trimmed().toLower(), server->name);
}
