/*
 * Tests how LiveEventModel::fromJson reads one event: its defaults, turning values into text,
 * status, start time, display title and streams, plus when a wrong kind of value fails the event
 * with ModelReadError. It also covers LiveStreamTypes::fromString,
 * LiveSportsRepository::readEvents on the response envelope, and the fixed list of SportsCategory
 * filters. Every event is read with the fixed kReadingTime, which stands in for any start time
 * that is missing or unreadable.
 */
#include "features/live_sports/data/models/live_event_model.h"
#include "features/live_sports/data/models/sports_category.h"
#include "features/live_sports/data/repositories/live_sports_repository.h"

#include "core/models/model_read_error.h"

#include <gtest/gtest.h>

namespace {

// A fixed UTC reading time makes the start-time fallback predictable.
const QDateTime kReadingTime(QDate(2026, 5, 1), QTime(8, 0), Qt::UTC);

// JSON that does not parse fails the test here, so a broken fixture is never mistaken for a model
// error.
engine::Value json(const QByteArray &text) {
    bool ok = false;
    const engine::Value value = engine::Value::fromJsonText(text, &ok);
    EXPECT_TRUE(ok) << text.constData();
    return value;
}

LiveEventModel event(const QByteArray &text) { return LiveEventModel::fromJson(json(text).toMap(), kReadingTime); }

// With no fields at all, the sport is "other", the title is "Unknown Event", the status is
// upcoming and the start is the reading time.
TEST(LiveEventReading, DefaultsOfAnEmptyEvent) {
    const LiveEventModel e = event("{}");
    EXPECT_EQ(e.id, QString());
    EXPECT_EQ(e.sport, QStringLiteral("other"));
    EXPECT_EQ(e.title, QStringLiteral("Unknown Event"));
    EXPECT_EQ(e.status, LiveEventStatus::upcoming);
    EXPECT_EQ(e.startTime, kReadingTime);
    EXPECT_FALSE(e.league || e.homeTeam || e.awayTeam || e.poster);
    EXPECT_TRUE(e.streams.isEmpty());
}

// Number, boolean and floating values read as their text form; a null logo reads as no logo, and a
// team without a name gets an empty name.
TEST(LiveEventReading, TextFieldsTakeTheTextFormOfAnyValue) {
    const LiveEventModel e = event(R"({"id":123,"sport":true,"title":4.5,"poster":7,
        "league":{"name":2024},"homeTeam":{"name":"A","logo":null},"awayTeam":{"logo":"https://x/b.png"}})");
    EXPECT_EQ(e.id, QStringLiteral("123"));
    EXPECT_EQ(e.sport, QStringLiteral("true"));
    EXPECT_EQ(e.title, QStringLiteral("4.5"));
    EXPECT_EQ(e.poster, QStringLiteral("7"));
    ASSERT_TRUE(e.league);
    EXPECT_EQ(e.league->name, QStringLiteral("2024"));
    ASSERT_TRUE(e.homeTeam && e.awayTeam);
    EXPECT_FALSE(e.homeTeam->logo);
    EXPECT_EQ(e.awayTeam->name, QString());
    EXPECT_EQ(e.awayTeam->logo, QStringLiteral("https://x/b.png"));
}

// Only live and finished are recognised, in any case; any other text, null, a number or no field
// reads as upcoming.
TEST(LiveEventReading, Status) {
    const std::pair<const char *, LiveEventStatus> cases[] = {
        {R"({"status":"LIVE"})", LiveEventStatus::live},
        {R"({"status":"live"})", LiveEventStatus::live},
        {R"({"status":"Finished"})", LiveEventStatus::finished},
        {R"({"status":"postponed"})", LiveEventStatus::upcoming},
        {R"({"status":null})", LiveEventStatus::upcoming},
        {R"({"status":1})", LiveEventStatus::upcoming},
        {"{}", LiveEventStatus::upcoming},
    };
    for (const auto &[text, status] : cases) EXPECT_EQ(event(text).status, status) << text;
}

TEST(LiveEventReading, StartTime) {
    const QDateTime utc(QDate(2026, 6, 14), QTime(18, 30), Qt::UTC);
    struct Case {
        const char *text;
        QDateTime expected;
    };
    // An offset time and a Z time name the same instant; a time without an offset is local; a
    // number, null, missing or unreadable text falls back to the reading time.
    const Case cases[] = {
        {R"({"startTime":"2026-06-14T18:30:00Z"})", utc},
        {R"({"startTime":"2026-06-14T20:30:00+02:00"})", utc},  // the same instant
        {R"({"startTime":"2026-06-14T18:30:00"})", QDateTime(QDate(2026, 6, 14), QTime(18, 30), Qt::LocalTime)},
        {R"({"startTime":"tomorrow"})", kReadingTime},
        {R"({"startTime":1718389800})", kReadingTime},
        {R"({"startTime":null})", kReadingTime},
        {"{}", kReadingTime},
    };
    for (const Case &c : cases) {
        const QDateTime got = event(c.text).startTime;
        EXPECT_EQ(got, c.expected) << c.text;
        EXPECT_EQ(got.toMSecsSinceEpoch(), c.expected.toMSecsSinceEpoch()) << c.text;
    }
    // A time given with an offset is converted to UTC, not kept at +02:00.
    EXPECT_EQ(event(R"({"startTime":"2026-06-14T20:30:00+02:00"})").startTime.timeSpec(), Qt::UTC);
}

TEST(LiveEventReading, DisplayTitle) {
    // "home vs away" needs both teams to be objects; a team object without a name contributes an
    // empty name, which gives " vs Tigers".
    const std::pair<const char *, const char *> cases[] = {
        {R"({"title":"Final","homeTeam":{"name":"Lions"},"awayTeam":{"name":"Tigers"}})", "Lions vs Tigers"},
        {R"({"title":"Final","homeTeam":{"name":"Lions"}})", "Final"},
        {R"({"title":"Final","homeTeam":{"name":"Lions"},"awayTeam":"Tigers"})", "Final"},  // not an object
        {R"({"title":"Final","homeTeam":{},"awayTeam":{"name":"Tigers"}})", " vs Tigers"},
        {R"({"homeTeam":null})", "Unknown Event"},
    };
    for (const auto &[text, title] : cases) EXPECT_EQ(event(text).displayTitle(), QString::fromUtf8(title)) << text;
}

// Streams without an address, with an empty address, or that are not objects are dropped; a
// numeric id becomes "5", and a missing provider becomes empty.
TEST(LiveEventReading, FeedsWithoutAddressAreDropped) {
    const LiveEventModel e = event(R"({"streams":[
        {"id":"a","provider":"P1","url":"https://one.example/a","label":"Main","quality":"1080p","language":"en","viewers":12},
        {"id":"b","provider":"P2","url":""},
        "not a feed",
        {"id":"c","provider":"P3"},
        {"id":5,"url":"https://two.example/c","type":"HLS","viewers":null}]})");
    ASSERT_EQ(e.streams.size(), 2);
    EXPECT_EQ(e.streams[0].id, QStringLiteral("a"));
    EXPECT_EQ(e.streams[0].label, QStringLiteral("Main"));
    EXPECT_EQ(e.streams[0].quality, QStringLiteral("1080p"));
    EXPECT_EQ(e.streams[0].language, QStringLiteral("en"));
    EXPECT_EQ(e.streams[1].id, QStringLiteral("5"));
    EXPECT_EQ(e.streams[1].provider, QString());
    EXPECT_FALSE(e.streams[1].label || e.streams[1].quality || e.streams[1].language);

    EXPECT_TRUE(event(R"({"streams":[{"url":""},{"provider":"x"}]})").streams.isEmpty());
}

// streams and providers must be lists, and viewers a number (1.5 passes, the text "12" fails); a
// wrong kind fails the whole event, not just the stream.
TEST(LiveEventReading, ValuesOfTheWrongKindFailTheEvent) {
    for (const char *text : {R"({"streams":{"url":"https://a/b"}})", R"({"streams":"none"})",
                             R"({"providers":"all"})", R"({"providers":{}})",
                             R"({"streams":[{"url":"https://a/b","viewers":"12"}]})"}) {
        EXPECT_THROW(event(text), ModelReadError) << text;
    }
    EXPECT_NO_THROW(event(R"({"providers":["a"],"streams":[{"url":"https://a/b","viewers":1.5}]})"));
}

// Matching ignores case; unknown text and an empty string both give embed.
TEST(LiveStreamTypes, FromString) {
    EXPECT_EQ(LiveStreamTypes::fromString(QStringLiteral("HLS")), LiveStreamType::hls);
    EXPECT_EQ(LiveStreamTypes::fromString(QStringLiteral("mp4")), LiveStreamType::mp4);
    EXPECT_EQ(LiveStreamTypes::fromString(QStringLiteral("iframe")), LiveStreamType::embed);
    EXPECT_EQ(LiveStreamTypes::fromString(QString()), LiveStreamType::embed);
}

// --- the envelope ---

QString failureOf(const QByteArray &body) {
    try {
        LiveSportsRepository::readEvents(json(body), kReadingTime);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("<no failure>");
}

TEST(LiveSportsEnvelope, Failures) {
    // A body that is not an object gives the fixed invalid-response message; success false gives
    // the error in its text form (503 reads as "503") or a default message; only the boolean true
    // counts as success.
    const std::pair<const char *, const char *> cases[] = {
        {R"([{"id":"1"}])", "Invalid sports API response"},
        {R"("ok")", "Invalid sports API response"},
        {R"({"success":false,"error":"Upstream down"})", "Upstream down"},
        {R"({"success":false,"error":503})", "503"},
        {R"({"success":false})", "Failed to load live sports events"},
        {R"({"success":"true","data":[]})", "Failed to load live sports events"},  // only the boolean counts
        {R"({"data":[]})", "Failed to load live sports events"},
    };
    for (const auto &[body, message] : cases) EXPECT_EQ(failureOf(body), QString::fromUtf8(message)) << body;
    EXPECT_EQ(failureOf("null"), QStringLiteral("Invalid sports API response"));
}

TEST(LiveSportsEnvelope, Events) {
    // Data that is not a list, or no data at all, gives no events rather than a failure.
    EXPECT_TRUE(LiveSportsRepository::readEvents(json(R"({"success":true,"data":{"id":"1"}})")).isEmpty());
    EXPECT_TRUE(LiveSportsRepository::readEvents(json(R"({"success":true})")).isEmpty());
    // Entries that are not objects, 2 and null, are skipped, leaving events 1 and 3.
    const auto events =
        LiveSportsRepository::readEvents(json(R"({"success":true,"data":[{"id":"1"},2,null,{"id":"3"}]})"));
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0].id, QStringLiteral("1"));
    EXPECT_EQ(events[1].id, QStringLiteral("3"));
    // An event that fails to read fails the whole envelope.
    EXPECT_THROW(LiveSportsRepository::readEvents(json(R"({"success":true,"data":[{"streams":5}]})")),
                 ModelReadError);
}

TEST(SportsCategories, TheTenFiltersInOrder) {
    QStringList ids, labels;
    for (const SportsCategory &c : SportsCategory::all()) {
        ids << c.id;
        labels << c.label;
    }
    // The category ids and the labels the user sees are in one fixed order.
    EXPECT_EQ(ids, (QStringList{"soccer", "cricket", "basketball", "tennis", "racing", "combat", "hockey",
                                "baseball", "rugby", "golf"}));
    EXPECT_EQ(labels, (QStringList{"Football", "Cricket", "Basketball", "Tennis", "Racing", "Fight", "Hockey",
                                   "Baseball", "Rugby", "Golf"}));
    // The emoji are compared byte for byte with the expected UTF-8 sequences.
    EXPECT_EQ(SportsCategory::all()[4].emoji, QString::fromUtf8("\xF0\x9F\x8F\x8E\xEF\xB8\x8F"));
    EXPECT_EQ(SportsCategory::all()[0].emoji, QString::fromUtf8("\xE2\x9A\xBD"));
}

}  // namespace
