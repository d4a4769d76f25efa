#pragma once

#include <QString>

#include <optional>

// The usage events reported to the own backend.
enum class AnalyticsEvent { appOpen, search, mediaView, playStart };

// The name sent for the event: "app_open", "search", "media_view", "play_start".
QString analyticsEventWireName(AnalyticsEvent event);

// The optional texts of an event; each is sent only when given and not empty.
struct AnalyticsEventDetails {
    std::optional<QString> mediaId = std::nullopt;
    std::optional<QString> mediaType = std::nullopt;
    std::optional<QString> query = std::nullopt;
    std::optional<QString> serverId = std::nullopt;
};
