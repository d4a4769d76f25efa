#pragma once

#include "engine/value.h"

#include <QString>

#include <optional>

// How a feed is delivered. Read but not kept by the records.
enum class LiveStreamType { hls, mp4, embed };

struct LiveStreamTypes {
    // "hls" and "mp4" (any case) name their types; everything else is embed.
    static LiveStreamType fromString(const QString &text);
};

// The text form of a service value: texts as they are, numbers and booleans written out, null as none.
std::optional<QString> liveTextOf(const engine::Value &value);

// One broadcast feed of a live event.
class LiveStreamModel {
public:
    QString id;
    QString provider;
    QString url;
    std::optional<QString> label;
    std::optional<QString> quality;
    std::optional<QString> language;

    // Missing keys take their defaults; a `viewers` that is present but not a number raises ModelReadError.
    static LiveStreamModel fromJson(const engine::ValueMap &json);
};
