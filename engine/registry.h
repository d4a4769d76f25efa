#pragma once

#include "channels.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QQmlEngine>
#include <QQuickWindow>

namespace engine {

// What one native service gets to register itself: the channels, and the engine's window and QML engine.
// Objects a service creates may be parented to its registrar; they live as long as the registry.
class Registrar : public QObject {
    Q_OBJECT
public:
    Registrar(const QString &name, Messenger *messenger, QQmlEngine *qml, QQuickWindow *window, QObject *parent);
    QString name() const { return objectName(); }
    Messenger *messenger() const { return m_messenger; }
    QQmlEngine *qmlEngine() const { return m_qml; }
    QQuickWindow *window() const { return m_window; }

private:
    QPointer<Messenger> m_messenger;
    QPointer<QQmlEngine> m_qml;
    QPointer<QQuickWindow> m_window;
};

class PluginRegistry {
public:
    virtual ~PluginRegistry() = default;
    virtual Registrar *registrarForPlugin(const QString &name) = 0;
};

// The registry the host fills, in the order its services ask for registrars.
class ServiceRegistry : public QObject, public PluginRegistry {
    Q_OBJECT
public:
    ServiceRegistry(Messenger *messenger, QQmlEngine *qml, QQuickWindow *window, QObject *parent = nullptr);
    Registrar *registrarForPlugin(const QString &name) override;
    QStringList pluginNames() const;
    // The channels each service registered, keyed by service, in registration order.
    QList<QPair<QString, QStringList>> channelsByPlugin() const;

private:
    QPointer<Messenger> m_messenger;
    QPointer<QQmlEngine> m_qml;
    QPointer<QQuickWindow> m_window;
    QList<Registrar *> m_registrars;
    QList<QPair<QString, QStringList>> m_channels;
    QStringList m_seenChannels;
    void closeOpenRecord();
};

}  // namespace engine
