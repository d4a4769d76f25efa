/*
 * Hosts a dynamically loaded App. It builds the messenger, QML engine, window and service
 * registry. On the event loop it loads the library and hands the library's entry an AppContext.
 * App shows content through setRootItem, which the controller keeps sized to the window, and any
 * load failure is logged, shown in the window and signalled.
 */
#include "view_controller.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

Q_LOGGING_CATEGORY(lcView, "zentaphor.engine.view")

namespace engine {

ViewController::ViewController(QObject *parent)
    : QObject(parent),
      m_messenger(std::make_unique<Messenger>()),
      m_qml(std::make_unique<QQmlEngine>()),
      m_window(std::make_unique<QQuickWindow>()),
      m_registry(std::make_unique<ServiceRegistry>(m_messenger.get(), m_qml.get(), m_window.get())),
      m_libraryPath(defaultAppLibraryPath()) {
    m_qml->addImportPath(QStringLiteral("qrc:/qt/qml"));
    m_window->setColor(Qt::black);
    // Keeps the root item filling the window; m_root is a QPointer and goes null once the item is
    // deleted, so the check avoids a dead item.
    connect(m_window.get(), &QQuickWindow::widthChanged, this, [this] {
        if (m_root) m_root->setWidth(m_window->width());
    });
    connect(m_window.get(), &QQuickWindow::heightChanged, this, [this] {
        if (m_root) m_root->setHeight(m_window->height());
    });
}

ViewController::~ViewController() {
    // The root item and QML objects go before the engine, the engine before the window.
    delete m_root.data();
    m_registry.reset();
    m_qml.reset();
    m_window.reset();
}

QString ViewController::defaultAppLibraryPath() {
    const QString overridePath = qEnvironmentVariable("ZENTAPHOR_APP_LIBRARY");
    if (!overridePath.isEmpty()) return overridePath;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libApp.so"));
}

void ViewController::run() {
    // Queued so the caller can connect to appStarted and appFailed before either can fire.
    QMetaObject::invokeMethod(this, &ViewController::start, Qt::QueuedConnection);
}

void ViewController::start() {
    m_library.setFileName(m_libraryPath);
    if (!m_library.load()) {
        fail(QStringLiteral("App could not be loaded: %1").arg(m_library.errorString()));
        return;
    }
    auto entry = reinterpret_cast<AppEntry>(m_library.resolve(kAppEntrySymbol));
    if (!entry) {
        fail(QStringLiteral("App has no entry point: %1").arg(m_library.errorString()));
        return;
    }
    m_context.qmlEngine = m_qml.get();
    m_context.window = m_window.get();
    m_context.messenger = m_messenger.get();
    m_context.setRootItem = [this](QQuickItem *item) { setRootItem(item); };
    // appStarted follows the entry's return, so it fires even if App has not yet set a root item.
    entry(&m_context);
    Q_EMIT appStarted();
}

void ViewController::setRootItem(QQuickItem *item) {
    if (m_root == item) return;
    // Deferred deletion lets the old item finish any handler it is in when it is replaced.
    if (m_root) m_root->deleteLater();
    m_root = item;
    if (!item) return;
    // The window becomes the QObject owner and its content item the visual parent, with the item
    // placed at the origin and sized to the window.
    item->setParent(m_window.get());
    item->setParentItem(m_window->contentItem());
    item->setPosition({0, 0});
    item->setSize(m_window->size());
}

void ViewController::fail(const QString &reason) {
    m_error = reason;
    qCCritical(lcView).noquote() << reason;
    // Show the reason in the window too, as plain text.
    QQmlComponent component(m_qml.get());
    component.setData(
        "import QtQuick\nRectangle { color: 'black'; property string reason\n"
        "Text { anchors.fill: parent; anchors.margins: 24; color: 'white'; wrapMode: Text.Wrap;"
        " textFormat: Text.PlainText; verticalAlignment: Text.AlignVCenter; horizontalAlignment: Text.AlignHCenter;"
        " text: parent.reason } }",
        QUrl());
    // If the fallback QML fails to compile or create, only the log, lastError and appFailed carry
    // the reason.
    if (auto *item = component.isReady() ? qobject_cast<QQuickItem *>(component.create()) : nullptr) {
        item->setProperty("reason", reason);
        setRootItem(item);
    }
    Q_EMIT appFailed(reason);
}

}  // namespace engine
