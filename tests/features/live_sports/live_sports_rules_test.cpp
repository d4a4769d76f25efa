/*
 * Exercises the live sports presentation rules through tables of cases. buildSections groups
 * events into titled sections, isOpenableFeedUrl decides which feed addresses may open, and
 * eventStartTimeText renders a start time in a given zone. The helpers flatten each section to its
 * title and its event ids, so a whole section list can be compared in one EXPECT_EQ. PrintTo lets
 * a failing comparison print readable text.
 */
#include "features/live_sports/presentation/live_sports_rules.h"

#include <gtest/gtest.h>

namespace {

// Sets only the id, sport and status fields. Status defaults to upcoming, so a case names it only
// when an event is live or finished.
LiveEventModel eventOf(const char *id, const char *sport, LiveEventStatus status = LiveEventStatus::upcoming) {
    LiveEventModel e;
    e.id = QString::fromLatin1(id);
    e.sport = QString::fromLatin1(sport);
    e.status = status;
    return e;
}

// The defaulted == compares the title and the whole id list, so the order of ids matters as much
// as their content.
struct SectionText {
    QString title;
    QStringList ids;
    bool operator==(const SectionText &) const = default;
};

// gtest finds this overload by argument-dependent lookup. A mismatch then prints as "title: id,id"
// instead of raw object bytes.
void PrintTo(const SectionText &s, std::ostream *os) {
    *os << s.title.toStdString() << ": " << s.ids.join(QLatin1Char(',')).toStdString();
}

// Keeps each section's title and event ids in exactly the order buildSections returned them.
// Reordering by buildSections therefore fails the test.
QList<SectionText> textOf(const QList<LiveSportsSection> &sections) {
    QList<SectionText> out;
    for (const LiveSportsSection &s : sections) {
        SectionText t{s.title, {}};
        for (const LiveEventModel &e : s.events) t.ids << e.id;
        out.append(t);
    }
    return out;
}

// Expected title of the live section, given as UTF-8 bytes. Whenever at least one event is live,
// this section comes first.
const QString kLive = QString::fromUtf8("\xF0\x9F\x94\xA5 Popular Live Now");

TEST(LiveSportsSections, Table) {
    using S = LiveEventStatus;
    struct Case {
        const char *name;
        QList<LiveEventModel> events;
        QList<SectionText> expected;
    };
    // Expected rules: a finished event is not live. Sport sections are titled in upper case, in
    // order of each sport's first appearance. A live event appears both in the live section and in
    // its sport's section. "Soccer" and "soccer" stay separate groups even though both are titled
    // SOCCER.
    const Case cases[] = {
        {"no events", {}, {}},
        {"no live event: no live section",
         {eventOf("1", "soccer"), eventOf("2", "cricket", S::finished), eventOf("3", "soccer")},
         {{"SOCCER", {"1", "3"}}, {"CRICKET", {"2"}}}},
        {"one live event shows twice",
         {eventOf("1", "cricket"), eventOf("2", "soccer", S::live)},
         {{kLive, {"2"}}, {"CRICKET", {"1"}}, {"SOCCER", {"2"}}}},
        {"sports grouped by exact text, in order of first occurrence",
         {eventOf("1", "Soccer", S::live), eventOf("2", "soccer"), eventOf("3", "tennis", S::live),
          eventOf("4", "Soccer")},
         {{kLive, {"1", "3"}}, {"SOCCER", {"1", "4"}}, {"SOCCER", {"2"}}, {"TENNIS", {"3"}}}},
    };
    // Streaming the case name tags any failure with the row that caused it.
    for (const Case &c : cases) EXPECT_EQ(textOf(buildSections(c.events)), c.expected) << c.name;
}

TEST(LiveSportsFeeds, OnlyWebAddressesWithAHostOpen) {
    const std::pair<const char *, bool> cases[] = {
        {"https://feeds.example/live/1", true},
        {"http://feeds.example:8080/x?y=1", true},
        {"HTTPS://Feeds.Example/x", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"data:text/html,<script>alert(1)</script>", false},
        {"ftp://feeds.example/x", false},
        {"https://", false},
        {"https:///path-only", false},
        {"//feeds.example/x", false},
        {"feeds.example/x", false},
        {"", false},
    };
    for (const auto &[url, openable] : cases) EXPECT_EQ(isOpenableFeedUrl(QString::fromLatin1(url)), openable) << url;
}

TEST(LiveSportsTimes, StartTimeInTheGivenZone) {
    // A fixed instant in UTC, shifted by a fixed offset per case. For example, 15:45 plus 19800 s
    // (5 h 30 m) gives 21:15, shown as "09:15 PM". 23:30 plus 1 h crosses into the next day and
    // shows only "12:30 AM". 12:05 counts as PM.
    const QDateTime start(QDate(2026, 6, 14), QTime(15, 45), Qt::UTC);
    struct Case {
        QDateTime start;
        int offsetSeconds;
        const char *text;
    };
    const Case cases[] = {
        {start, 0, "03:45 PM"},
        {start, 19800, "09:15 PM"},   // UTC+5:30
        {start, -5 * 3600, "10:45 AM"},
        {QDateTime(QDate(2026, 6, 14), QTime(23, 30), Qt::UTC), 3600, "12:30 AM"},  // past midnight there
        {QDateTime(QDate(2026, 6, 14), QTime(12, 5), Qt::UTC), 0, "12:05 PM"},
    };
    // Passing the C locale keeps the AM/PM text the same on every machine that runs the tests.
    for (const Case &c : cases)
        EXPECT_EQ(eventStartTimeText(c.start, QTimeZone(c.offsetSeconds), QLocale::c()), QString::fromLatin1(c.text))
            << c.offsetSeconds;
}

}  // namespace
