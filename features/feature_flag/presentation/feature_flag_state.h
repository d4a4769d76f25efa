#pragma once

#include <QMap>
#include <QString>

#include <variant>

// Before the first fetch.
struct FeatureFlagInitial {
    bool operator==(const FeatureFlagInitial &) const = default;
};
// Fetching, with nothing stored.
struct FeatureFlagLoading {
    bool operator==(const FeatureFlagLoading &) const = default;
};
// Flag key to enabled.
struct FeatureFlagLoaded {
    QMap<QString, bool> features;
    bool operator==(const FeatureFlagLoaded &) const = default;
};

using FeatureFlagState = std::variant<FeatureFlagInitial, FeatureFlagLoading, FeatureFlagLoaded>;
