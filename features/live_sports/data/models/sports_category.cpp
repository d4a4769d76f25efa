/*
 * Holds the fixed sport filters. The list is built once, on the first call to all(), as a
 * function-local static, and every caller gets the same instance by reference. Its order is the
 * display order, and each `id` is compared with an event's `sport`.
 */
#include "features/live_sports/data/models/sports_category.h"

const QList<SportsCategory> &SportsCategory::all() {
    static const QList<SportsCategory> categories = {
        {QStringLiteral("soccer"), QStringLiteral("Football"), QStringLiteral("\u26BD")},
        {QStringLiteral("cricket"), QStringLiteral("Cricket"), QStringLiteral("\U0001F3CF")},
        {QStringLiteral("basketball"), QStringLiteral("Basketball"), QStringLiteral("\U0001F3C0")},
        {QStringLiteral("tennis"), QStringLiteral("Tennis"), QStringLiteral("\U0001F3BE")},
        {QStringLiteral("racing"), QStringLiteral("Racing"), QStringLiteral("\U0001F3CE\uFE0F")},
        {QStringLiteral("combat"), QStringLiteral("Fight"), QStringLiteral("\U0001F94A")},
        {QStringLiteral("hockey"), QStringLiteral("Hockey"), QStringLiteral("\U0001F3D2")},
        {QStringLiteral("baseball"), QStringLiteral("Baseball"), QStringLiteral("\u26BE")},
        {QStringLiteral("rugby"), QStringLiteral("Rugby"), QStringLiteral("\U0001F3C9")},
        {QStringLiteral("golf"), QStringLiteral("Golf"), QStringLiteral("\u26F3")},
    };
    return categories;
}
