/*
 * States of the update check as one variant that starts at VersionInitial, plus the single event
 * that begins a check. The defaulted equalities let two states compare by alternative and, for an
 * available update, by its version model.
 */
#pragma once

#include "features/version_manager/data/app_version_model.h"

#include <variant>

struct VersionInitial {
    bool operator==(const VersionInitial &) const = default;
};
struct VersionChecking {
    bool operator==(const VersionChecking &) const = default;
};
struct VersionUpToDate {
    bool operator==(const VersionUpToDate &) const = default;
};
struct VersionUpdateAvailable {
    AppVersionModel version;
    bool operator==(const VersionUpdateAvailable &) const = default;
};

using VersionState = std::variant<VersionInitial, VersionChecking, VersionUpToDate, VersionUpdateAvailable>;

struct CheckForUpdatesEvent {};

using VersionEvent = std::variant<CheckForUpdatesEvent>;
