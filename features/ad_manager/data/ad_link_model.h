#pragma once

#include "engine/value.h"

#include <QList>
#include <QString>

// One advertisement link of the own backend. Only enabled, priority and url take part in any decision.
struct AdLinkModel {
    QString id;
    QString provider;
    QString name;
    QString url;
    bool enabled = true;
    int priority = 0;
    int weight = 1;

    // A missing (or null) key takes its default; a value of the wrong kind raises ModelReadError.
    static AdLinkModel fromJson(const engine::ValueMap &json);
    // Every item of the list read with fromJson; an item that is not a map raises ModelReadError.
    static QList<AdLinkModel> listFromJson(const engine::Value &list);
    // `_id`, `provider`, `name`, `url`, `enabled`, `priority`, `weight`.
    engine::ValueMap toJson() const;

    bool operator==(const AdLinkModel &other) const = default;
};
