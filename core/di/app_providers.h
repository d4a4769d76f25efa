#pragma once

#include "core/di/type_name.h"

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

// The application-wide state holders the root view provides to every page below it, keyed by type. A holder
// provided lazily is created at its first read. Everything runs on the one event loop.
class AppProviders {
public:
    template<typename T>
    static void provide(std::shared_ptr<T> holder) {
        entries()[typeid(T)] = Entry{std::move(holder), {}};
    }

    template<typename T, typename Create>
    static void provideLazy(Create create) {
        entries()[typeid(T)] = Entry{nullptr, [create = std::move(create)]() -> std::shared_ptr<void> {
                                         return std::shared_ptr<T>(create());
                                     }};
    }

    // The provided holder, created now when it was provided lazily; null when nothing provides T. An error
    // raised by the creation reaches the reader, and the next read tries again.
    template<typename T>
    static std::shared_ptr<T> read() {
        return std::static_pointer_cast<T>(readErased(typeid(T)));
    }

    // Whether T was provided lazily and has not been read yet.
    template<typename T>
    static bool isPending() {
        auto it = entries().find(typeid(T));
        return it != entries().end() && !it->second.instance && it->second.create;
    }

    template<typename T>
    static void remove() {
        entries().erase(typeid(T));
    }

    // Forgets every provider (the root view going away, tests).
    static void clear();

private:
    struct Entry {
        std::shared_ptr<void> instance;
        std::function<std::shared_ptr<void>()> create;
    };
    static std::unordered_map<std::type_index, Entry> &entries();
    static std::shared_ptr<void> readErased(std::type_index type);
};
