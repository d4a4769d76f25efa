/*
 * Hands each native service a registrar and credits messenger channels to services by difference.
 * It remembers every channel name already seen. Channels that are new since the latest registrar
 * go to that registrar's service when the next registrar is requested or the table is read.
 */
#include "registry.h"

#include <QQmlEngine>
#include <QQuickWindow>

namespace engine {

Registrar::Registrar(const QString &name, Messenger *messenger, QQmlEngine *qml, QQuickWindow *window,
                     QObject *parent)
    : QObject(parent), m_messenger(messenger), m_qml(qml), m_window(window) {
    setObjectName(name);
}

ServiceRegistry::ServiceRegistry(Messenger *messenger, QQmlEngine *qml, QQuickWindow *window, QObject *parent)
    : QObject(parent), m_messenger(messenger), m_qml(qml), m_window(window) {
    // Channels already present at construction are credited to no service.
    if (m_messenger) m_seenChannels = m_messenger->registeredChannels();
}

void ServiceRegistry::closeOpenRecord() {
    // Attribute the channels registered since the previous registrar to that registrar's service.
    if (m_channels.isEmpty() || !m_messenger) return;
    const QStringList all = m_messenger->registeredChannels();
    for (const QString &c : all) {
        if (!m_seenChannels.contains(c)) {
            m_channels.last().second.append(c);
            m_seenChannels.append(c);
        }
    }
}

Registrar *ServiceRegistry::registrarForPlugin(const QString &name) {
    // Closing first keeps the previous service's channels out of the new record.
    closeOpenRecord();
    auto *r = new Registrar(name, m_messenger, m_qml, m_window, this);
    m_registrars.append(r);
    m_channels.append({name, {}});
    return r;
}

QStringList ServiceRegistry::pluginNames() const {
    QStringList out;
    for (const auto *r : m_registrars) out.append(r->name());
    return out;
}

QList<QPair<QString, QStringList>> ServiceRegistry::channelsByPlugin() const {
    // Closes the open record so the latest service's channels show too.
    const_cast<ServiceRegistry *>(this)->closeOpenRecord();
    return m_channels;
}

}  // namespace engine
