#pragma once

#include "core/di/type_name.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

// The application's registry of services and state holders, keyed by type. Everything runs on the one event
// loop, so nothing here locks.
//
// - registerLazySingleton<T>(f): f runs at the first get<T>() (looking up what it needs through the registry,
//   which creates those first); every get<T>() answers that one instance, held until reset() or the end of
//   the process.
// - registerFactory<T>(f): every get<T>() runs f and answers a new instance; the caller is its only owner.
// - f returns anything that converts to std::shared_ptr<T> (std::make_shared<T>(...), std::make_unique<T>(...)).
// - A second registration of a type raises std::invalid_argument naming the type; get<T>() of a type never
//   registered raises std::logic_error naming it. An error raised by f reaches the caller of get<T>(); a
//   singleton whose creation failed is created afresh at the next look-up.
class ServiceLocator {
public:
    ServiceLocator() = default;
    ServiceLocator(const ServiceLocator &) = delete;
    ServiceLocator &operator=(const ServiceLocator &) = delete;
    ~ServiceLocator();

    template<typename T, typename Factory>
    void registerLazySingleton(Factory factory) {
        add(typeid(T), Kind::LazySingleton, typeName<T>(), erase<T>(std::move(factory)));
    }

    template<typename T, typename Factory>
    void registerFactory(Factory factory) {
        add(typeid(T), Kind::Factory, typeName<T>(), erase<T>(std::move(factory)));
    }

    template<typename T>
    std::shared_ptr<T> get() {
        return std::static_pointer_cast<T>(resolve(typeid(T), typeName<T>()));
    }

    template<typename T>
    bool isRegistered() const {
        return m_registrations.contains(typeid(T));
    }

    // The type names of the singletons created so far, in the order they were created.
    QStringList createdSingletons() const;

    // Forgets every registration and releases the singletons, the newest first (tests).
    void reset();

private:
    enum class Kind { LazySingleton, Factory };
    struct Registration {
        Kind kind;
        QString name;
        std::function<std::shared_ptr<void>()> create;
        std::shared_ptr<void> instance;
        bool creating = false;
    };

    template<typename T, typename Factory>
    static std::function<std::shared_ptr<void>()> erase(Factory factory) {
        static_assert(std::is_convertible_v<std::invoke_result_t<Factory &>, std::shared_ptr<T>>,
                      "the factory must return a pointer that converts to std::shared_ptr<T>");
        return [factory = std::move(factory)]() mutable -> std::shared_ptr<void> {
            std::shared_ptr<T> instance = factory();
            return instance;
        };
    }

    void add(std::type_index type, Kind kind, QString name, std::function<std::shared_ptr<void>()> create);
    std::shared_ptr<void> resolve(std::type_index type, const QString &name);

    std::unordered_map<std::type_index, Registration> m_registrations;
    std::vector<std::type_index> m_created;  // singletons in the order they were created
};

// The one registry of the process.
extern ServiceLocator &sl;
