#pragma once

#include "features/live_sports/data/models/live_event_model.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QTimeZone>

// One row of the sections view.
struct LiveSportsSection {
    QString title;
    QList<LiveEventModel> events;
};

// The sections view: first "🔥 Popular Live Now" with the live events when there are any, then one section per
// distinct sport text (exact text, in order of first occurrence), headed by the sport in capitals. Events keep
// their list order; a live event shows in both its sections.
QList<LiveSportsSection> buildSections(const QList<LiveEventModel> &events);

// Whether a feed's address may be opened: http or https with a host. Any other address (file:, javascript:,
// data:, no host) makes the feed's row do nothing.
bool isOpenableFeedUrl(const QString &url);

// An event's start as "hh:mm AM/PM" in `zone` (the device's own zone on screen), with the locale's AM/PM texts.
QString eventStartTimeText(const QDateTime &startTime, const QTimeZone &zone = QTimeZone::systemTimeZone(),
                           const QLocale &locale = QLocale());
