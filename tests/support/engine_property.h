#pragma once

#include "core/playback/mpv_controller.h"
#include "core/platform/media_engine.h"

#include <QString>

namespace testsupport {

// A property of the controller's engine as text, read straight from libmpv ("" when it has none). Tests only:
// the read waits on the engine, which the program itself never does.
inline QString engineProperty(const MpvController &controller, const char *name) {
    using Get = char *(*)(mpv_handle *, const char *);
    using Free = void (*)(void *);
    const auto get = reinterpret_cast<Get>(MediaEngine::symbol("mpv_get_property_string"));
    const auto release = reinterpret_cast<Free>(MediaEngine::symbol("mpv_free"));
    if (!get || !release || !controller.core()) return {};
    char *text = get(controller.core()->handle(), name);
    const QString value = QString::fromUtf8(text);
    if (text) release(text);
    return value;
}

}  // namespace testsupport
