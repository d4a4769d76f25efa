#include "core/di/app_providers.h"

std::unordered_map<std::type_index, AppProviders::Entry> &AppProviders::entries() {
    static std::unordered_map<std::type_index, Entry> map;
    return map;
}

std::shared_ptr<void> AppProviders::readErased(std::type_index type) {
    auto it = entries().find(type);
    if (it == entries().end()) return nullptr;
    if (!it->second.instance && it->second.create) {
        auto create = std::move(it->second.create);
        it->second.create = nullptr;
        auto instance = create();
        // The creation may have provided or cleared entries: look the slot up again.
        entries()[type].instance = instance;
        return instance;
    }
    return it->second.instance;
}

void AppProviders::clear() {
    // Move the map out first: releasing a holder may read providers.
    auto old = std::move(entries());
    entries().clear();
    old.clear();
}
