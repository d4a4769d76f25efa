#include "core/di/service_locator.h"

// Never destroyed: singletons live to the end of the process, past the application object.
ServiceLocator &sl = *new ServiceLocator;

ServiceLocator::~ServiceLocator() {
    reset();
}

void ServiceLocator::add(std::type_index type, Kind kind, QString name,
                         std::function<std::shared_ptr<void>()> create) {
    if (registrations_.contains(type))
        throw std::invalid_argument(QStringLiteral("Type %1 is already registered.").arg(name).toStdString());
    registrations_.emplace(type, Registration{kind, std::move(name), std::move(create), nullptr});
}

std::shared_ptr<void> ServiceLocator::resolve(std::type_index type, const QString &name) {
    const auto found = registrations_.find(type);
    if (found == registrations_.end())
        throw std::logic_error(QStringLiteral("Type %1 is not registered.").arg(name).toStdString());
    Registration &registration = found->second;
    if (registration.kind == Kind::Factory) return registration.create();
    if (registration.instance) return registration.instance;
    if (registration.creating)
        throw std::logic_error(QStringLiteral("Type %1 needs itself to be created.").arg(name).toStdString());
    registration.creating = true;
    std::shared_ptr<void> instance;
    try {
        instance = registration.create();
    } catch (...) {
        registration.creating = false;
        throw;
    }
    registration.creating = false;
    registration.instance = instance;
    created_.push_back(type);
    return instance;
}

QStringList ServiceLocator::createdSingletons() const {
    QStringList names;
    for (const std::type_index &type : created_) names.append(registrations_.at(type).name);
    return names;
}

void ServiceLocator::reset() {
    for (auto type = created_.rbegin(); type != created_.rend(); ++type) {
        const auto found = registrations_.find(*type);
        if (found != registrations_.end()) found->second.instance.reset();
    }
    created_.clear();
    registrations_.clear();
}
