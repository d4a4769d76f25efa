#pragma once

#include "engine/value.h"

#include <QList>
#include <QString>

// One remote on/off switch of the own backend.
struct FeatureFlagModel {
    QString id;
    QString key;
    bool enabled = false;

    // A missing (or null) key takes its default; a value of the wrong kind raises ModelReadError. `name` and
    // `description` are checked and dropped.
    static FeatureFlagModel fromJson(const engine::ValueMap &json);
    // Every item of the list read with fromJson; an item that is not a map raises ModelReadError.
    static QList<FeatureFlagModel> listFromJson(const engine::Value &list);

    bool operator==(const FeatureFlagModel &other) const = default;
};
