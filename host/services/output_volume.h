#pragma once

#include <QString>

#include <optional>

namespace engine {
class Registrar;
}

namespace host {

// The system output volume (0 to 1), read from the sound server with `pactl`, else `wpctl`; an "unavailable"
// error when neither answers. Setting it is not implemented.
void registerOutputVolume(engine::Registrar *registrar);

// The default sink's volume from `pactl get-sink-volume @DEFAULT_SINK@` (C locale): the mean of the channels'
// raw volumes over 65536, capped at 1. None unless the first line has the expected form.
std::optional<double> parsePactlVolume(const QString &output);

// The default sink's volume from `wpctl get-volume @DEFAULT_AUDIO_SINK@`, capped at 1; a muted sink keeps its level.
std::optional<double> parseWpctlVolume(const QString &output);

}  // namespace host
