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
        std::shared_ptr<void> instance;
        try {
            instance = create();
        } catch (...) {
            // The error goes to the reader; the next read tries again. The creation may have provided or
            // cleared entries: look the slot up again.
            auto again = entries().find(type);
            if (again != entries().end() && !again->second.instance && !again->second.create)
                again->second.create = std::move(create);
            throw;
        }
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
