/*
 * Creates QML sheets on demand, parents them to the content item of the window that holds a given
 * object, and opens them. Each sheet is created in the engine's root context, owned from C++, and
 * deletes itself once it emits closed. onSignal lets C++ code react to a sheet's QML signals
 * through a relay object owned by the caller.
 */
#include "core/widgets/sheet_opener.h"

#include "core/platform/engine_host.h"

#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

Q_LOGGING_CATEGORY(lcSheetOpener, "zentaphor.sheets")

namespace {

// Runs a C++ callback for a signal declared in QML.
class CallbackRelay : public QObject {
    Q_OBJECT
public:
    CallbackRelay(std::function<void()> callback, QObject *parent) : QObject(parent), m_callback(std::move(callback)) {}

public slots:
    void fire() { m_callback(); }

private:
    std::function<void()> m_callback;
};

}  // namespace

QQuickWindow *SheetOpener::windowOf(QObject *context) {
    // Walks up the parent chain; the first item already shown in a window, or the first window
    // itself, decides the result.
    for (QObject *o = context; o; o = o->parent()) {
        if (auto *item = qobject_cast<QQuickItem *>(o); item && item->window()) return item->window();
        if (auto *window = qobject_cast<QQuickWindow *>(o)) return window;
    }
    return nullptr;
}

void SheetOpener::onSignal(QObject *sheet, const char *signal, std::function<void()> callback, QObject *owner) {
    if (!sheet || !owner || !callback) return;
    // The relay's parent is owner, so deleting owner deletes the relay and with it the connection;
    // the signal is resolved by name at run time.
    QObject::connect(sheet, signal, new CallbackRelay(std::move(callback), owner), SLOT(fire()));
}

QObject *SheetOpener::open(QObject *context, const QUrl &source, QVariantMap properties) {
    QQuickWindow *window = windowOf(context);
    QQuickItem *root = window ? window->contentItem() : nullptr;
    QQmlEngine *engine = context ? qmlEngine(context) : nullptr;
    // Objects not created by QML have no engine, so the shared engine is used for them.
    if (!engine) engine = EngineHost::qmlEngine();
    if (!root || !engine) {
        qCDebug(lcSheetOpener).noquote() << "[SheetOpener] No window to show" << source.fileName() << "on";
        return nullptr;
    }
    // Passing parent as an initial property places the visual sheet in the window's content item
    // from the moment it is created.
    properties.insert(QStringLiteral("parent"), QVariant::fromValue(static_cast<QObject *>(root)));
    QQmlComponent component(engine, source);
    // In the engine's own context: the sheet may outlive the page that opened it.
    // Creating from a component in error ends the process on Qt 6.4.
    QObject *sheet =
        component.isReady() ? component.createWithInitialProperties(properties, engine->rootContext()) : nullptr;
    if (!sheet) {
        qCWarning(lcSheetOpener).noquote() << "[SheetOpener]" << source.fileName()
                                           << "could not be made:" << component.errorString();
        return nullptr;
    }
    // C++ ownership keeps the JavaScript garbage collector from deleting a sheet that no script
    // still references.
    QQmlEngine::setObjectOwnership(sheet, QQmlEngine::CppOwnership);
    sheet->setParent(root);
    // closed() is resolved by name at run time, so a sheet that declares it is deleted after it
    // closes.
    QObject::connect(sheet, SIGNAL(closed()), sheet, SLOT(deleteLater()));
    // open is invoked by name after parenting, so the sheet shows in the window it now belongs to.
    QMetaObject::invokeMethod(sheet, "open");
    return sheet;
}

#include "sheet_opener.moc"
