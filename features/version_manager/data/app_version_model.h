#pragma once

#include "engine/value.h"

#include <QString>

// One published version of the application, as the own backend lists it.
struct AppVersionModel {
    QString id;
    QString version = QStringLiteral("1.0.0");
    bool latest = false;
    bool forceUpdate = false;
    QString releaseNotes;

    // A missing (or null) key takes its default; a value of another kind raises std::runtime_error. The keys
    // `minimumSupported` and `updateUrl` are checked but not kept.
    static AppVersionModel fromJson(const engine::Value &json);

    bool operator==(const AppVersionModel &other) const = default;
};
