#pragma once

#include <QList>
#include <QString>

// One sport filter: `id` is compared with an event's sport.
struct SportsCategory {
    QString id;
    QString label;
    QString emoji;

    // The ten filters, in the order the sport selector shows them.
    static const QList<SportsCategory> &all();
};
