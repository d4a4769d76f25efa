/*
 * Keeps the registrations behind ServiceLocator's templates. add stores one type-erased creation
 * function per type. resolve answers a new instance for a factory or the cached instance for a
 * singleton, and m_created records the order in which singletons were created so that reset
 * releases them newest first.
 */
#include "core/di/service_locator.h"

// Never destroyed: singletons live to the end of the process, past the application object.
ServiceLocator &sl = *new ServiceLocator;

// Runs only for locators other than sl, which is never deleted.
ServiceLocator::~ServiceLocator() {
    reset();
}

void ServiceLocator::add(std::type_index type, Kind kind, QString name,
                         std::function<std::shared_ptr<void>()> create) {
    // The duplicate check runs before emplace, so the first registration of a type is kept
    // unchanged.
    if (m_registrations.contains(type))
        throw std::invalid_argument(QStringLiteral("Type %1 is already registered.").arg(name).toStdString());
    m_registrations.emplace(type, Registration{kind, std::move(name), std::move(create), nullptr});
}

std::shared_ptr<void> ServiceLocator::resolve(std::type_index type, const QString &name) {
    const auto found = m_registrations.find(type);
    if (found == m_registrations.end())
        throw std::logic_error(QStringLiteral("Type %1 is not registered.").arg(name).toStdString());
    Registration &registration = found->second;
    // Factories are neither cached nor recorded, and the caller gets the only reference.
    if (registration.kind == Kind::Factory) return registration.create();
    if (registration.instance) return registration.instance;
    // Set while the singleton's own factory runs: a factory that looks up its own type, directly
    // or through another singleton, ends here instead of recursing.
    if (registration.creating)
        throw std::logic_error(QStringLiteral("Type %1 needs itself to be created.").arg(name).toStdString());
    registration.creating = true;
    std::shared_ptr<void> instance;
    try {
        instance = registration.create();
    } catch (...) {
        // Clearing the flag before rethrowing lets the next look-up try the creation again instead
        // of reporting a cycle.
        registration.creating = false;
        throw;
    }
    registration.creating = false;
    registration.instance = instance;
    // Only a successful creation is recorded, so each singleton appears once, in the order its
    // creation finished.
    m_created.push_back(type);
    return instance;
}

QStringList ServiceLocator::createdSingletons() const {
    QStringList names;
    for (const std::type_index &type : m_created) names.append(m_registrations.at(type).name);
    return names;
}

void ServiceLocator::reset() {
    // Releases the registry's references newest first: a later singleton of which the registry
    // held the last reference is destroyed while the earlier ones it was built from still exist.
    for (auto type = m_created.rbegin(); type != m_created.rend(); ++type) {
        const auto found = m_registrations.find(*type);
        if (found != m_registrations.end()) found->second.instance.reset();
    }
    m_created.clear();
    m_registrations.clear();
}
