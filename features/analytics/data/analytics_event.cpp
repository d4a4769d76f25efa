/*
 * Maps each analytics event to the snake-case name placed in the request body.
 */
#include "features/analytics/data/analytics_event.h"

QString analyticsEventWireName(AnalyticsEvent event) {
    switch (event) {
    case AnalyticsEvent::appOpen: return QStringLiteral("app_open");
    case AnalyticsEvent::search: return QStringLiteral("search");
    case AnalyticsEvent::mediaView: return QStringLiteral("media_view");
    case AnalyticsEvent::playStart: return QStringLiteral("play_start");
    }
    // Only a value outside the enum reaches this point, and it gets an empty name.
    return {};
}
