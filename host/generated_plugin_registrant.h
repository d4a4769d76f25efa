#pragma once

namespace engine {
class PluginRegistry;
}

// Registers every native service with the registry, in the fixed order App relies on.
void RegisterGeneratedPlugins(engine::PluginRegistry *registry);
