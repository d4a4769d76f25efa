#pragma once

#include "channels.h"
#include "registry.h"

#include <QLibrary>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace engine {

// Handed to App's entry. Everything App may touch of the engine; values only cross through the messenger.
struct AppContext {
    int abiVersion = 1;
    QQmlEngine *qmlEngine = nullptr;
    QQuickWindow *window = nullptr;
    Messenger *messenger = nullptr;
    std::function<void(QQuickItem *)> setRootItem;
};

// extern "C" void app_main(engine::AppContext *context)
using AppEntry = void (*)(AppContext *);
inline constexpr const char *kAppEntrySymbol = "app_main";

// Owns the window, the QML engine and the channels; loads App and hosts its root item.
class ViewController : public QObject {
    Q_OBJECT
public:
    explicit ViewController(QObject *parent = nullptr);
    ~ViewController() override;

    QQuickWindow *window() const { return m_window.get(); }
    QQmlEngine *qmlEngine() const { return m_qml.get(); }
    Messenger *messenger() const { return m_messenger.get(); }
    ServiceRegistry *registry() const { return m_registry.get(); }
    QQuickItem *rootItem() const { return m_root; }

    // libApp.so beside the program, unless ZENTAPHOR_APP_LIBRARY names another build of it.
    static QString defaultAppLibraryPath();
    void setAppLibraryPath(const QString &path) { m_libraryPath = path; }
    QString appLibraryPath() const { return m_libraryPath; }

    // Loads App and runs its entry on the event loop (queued, never inside this call).
    void run();
    QString lastError() const { return m_error; }

    void setRootItem(QQuickItem *item);

Q_SIGNALS:
    void appStarted();
    void appFailed(const QString &reason);

private:
    void start();
    void fail(const QString &reason);

    std::unique_ptr<Messenger> m_messenger;
    std::unique_ptr<QQmlEngine> m_qml;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<ServiceRegistry> m_registry;
    QLibrary m_library;  // never unloaded: App's QML types stay registered for the process
    QString m_libraryPath;
    QString m_error;
    AppContext m_context;
    QPointer<QQuickItem> m_root;
};

}  // namespace engine
