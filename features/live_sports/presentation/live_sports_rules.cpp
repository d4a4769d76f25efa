/*
 * Groups events into titled sections, checks feed addresses and formats start times. buildSections
 * walks the list twice, so a live event appears in two sections.
 */
#include "features/live_sports/presentation/live_sports_rules.h"

#include <QUrl>

QList<LiveSportsSection> buildSections(const QList<LiveEventModel> &events) {
    QList<LiveSportsSection> sections;
    LiveSportsSection live{QStringLiteral("\U0001F525 Popular Live Now"), {}};
    for (const LiveEventModel &event : events)
        if (event.isLive()) live.events.append(event);
    if (!live.events.isEmpty()) sections.append(std::move(live));

    QList<QString> sports;
    QList<LiveSportsSection> bySport;
    for (const LiveEventModel &event : events) {
        // Grouping uses the exact sport text, and capitals are applied only to the title, so
        // "Soccer" and "soccer" make two sections that are both titled SOCCER.
        qsizetype index = sports.indexOf(event.sport);
        if (index < 0) {
            index = sports.size();
            sports.append(event.sport);
            bySport.append(LiveSportsSection{event.sport.toUpper(), {}});
        }
        bySport[index].events.append(event);
    }
    sections.append(bySport);
    return sections;
}

bool isOpenableFeedUrl(const QString &url) {
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid()) return false;
    const QString scheme = parsed.scheme().toLower();
    // The scheme is compared without regard to case, and an address with no host is refused even
    // when its scheme is http.
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !parsed.host().isEmpty();
}

QString eventStartTimeText(const QDateTime &startTime, const QTimeZone &zone, const QLocale &locale) {
    return locale.toString(startTime.toTimeZone(zone).time(), QStringLiteral("hh:mm AP"));
}
