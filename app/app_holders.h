#pragma once

#include "core/di/app_providers.h"
#include "core/di/service_locator.h"

#include <functional>
#include <memory>
#include <utility>

// Makes a holder from the registry (a new one per look-up for the state holders).
template<typename Holder>
std::function<std::shared_ptr<Holder>()> fromRegistry() {
    return [] { return sl.get<Holder>(); };
}

// Makes a holder from the registry and adds `first` to it right after it is made.
template<typename Holder, typename Event>
std::function<std::shared_ptr<Holder>()> fromRegistryWith(Event first) {
    return [first = std::move(first)] {
        std::shared_ptr<Holder> holder = sl.get<Holder>();
        holder->add(first);
        return holder;
    };
}

// Provides a holder that is made on its first read.
template<typename Holder>
void provideLazily(std::function<std::shared_ptr<Holder>()> make) {
    AppProviders::provideLazy<Holder>(std::move(make));
}

// Provides a holder made now.
template<typename Holder>
void provideNow(const std::function<std::shared_ptr<Holder>()> &make) {
    AppProviders::provide<Holder>(make());
}

// The application-wide state holders, provided in this order (outermost first), each made by the registry
// with its first event: lazily at its first read, or at once. Called by the root view when it is built; the
// providers live as long as the root view.
void provideApplicationHolders();
