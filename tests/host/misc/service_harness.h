#pragma once
// A host service registered on its own messenger, with a shown main window, as the host program sets it up.

#include "core/platform/engine_host.h"
#include "core/platform/platform_error.h"
#include "engine/registry.h"
#include "support/event_loop.h"
#include "support/quick_items.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QTest>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QUrl>
#include <QWindow>

#include <QCoroTask>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>

// Readable failure messages.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QUrl &u, std::ostream *os) { *os << u.toEncoded().toStdString(); }

namespace engine {
inline std::ostream &operator<<(std::ostream &os, const Value &v) { return os << v.toJsonText().toStdString(); }
inline void PrintTo(const Value &v, std::ostream *os) { *os << v; }
inline void PrintTo(const ValueMap &m, std::ostream *os) { *os << Value(m); }
}  // namespace engine

namespace misctest {

// A call in flight; `response` fills in when the service answers.
struct PendingCall {
    std::shared_ptr<std::optional<engine::MethodResponse>> response =
        std::make_shared<std::optional<engine::MethodResponse>>();
    bool answered() const { return response->has_value(); }
    const engine::MethodResponse &get() const { return **response; }
};

class ServiceHarness {
public:
    using RegisterFn = void (*)(engine::Registrar *);

    ServiceHarness(const QString &serviceName, RegisterFn registerService) {
        mainWindow.setTitle(QStringLiteral("main"));
        mainWindow.resize(800, 600);
        mainWindow.show();
        registerService(registry.registrarForPlugin(serviceName));
        EngineHost::setMessengerForTesting(&messenger);
    }
    ~ServiceHarness() { EngineHost::setMessengerForTesting(nullptr); }

    PendingCall start(const QString &channel, const QString &method, const engine::Value &args = {}) {
        PendingCall pending;
        messenger.invoke(channel, method, args, [slot = pending.response](engine::MethodResponse r) { *slot = std::move(r); });
        return pending;
    }

    engine::MethodResponse call(const QString &channel, const QString &method, const engine::Value &args = {}) {
        PendingCall pending = start(channel, method, args);
        if (!testsupport::spinUntil([&] { return pending.answered(); }, 15000)) {
            ADD_FAILURE() << "no answer to " << qPrintable(method);
            return engine::MethodResponse::error(QStringLiteral("test-timeout"), QStringLiteral("no answer"));
        }
        return pending.get();
    }

    // Members in teardown order: services (children of the registry) go first, the messenger last.
    engine::Messenger messenger;
    QQmlEngine qml;
    QQuickWindow mainWindow;
    engine::ServiceRegistry registry{&messenger, &qml, &mainWindow};
};

// The top-level window with this object name, if one is shown.
inline QQuickWindow *findWindow(const QString &objectName) {
    for (QWindow *w : QGuiApplication::topLevelWindows())
        if (w->objectName() == objectName && w->isVisible()) return qobject_cast<QQuickWindow *>(w);
    return nullptr;
}

// An item of a window's scene by object name, searched through the visual item tree.
inline QQuickItem *findItem(QQuickItem *root, const QString &objectName) {
    return testsupport::findNamedItem(root, objectName);
}

inline QQuickItem *findItem(QQuickWindow *window, const QString &objectName) {
    return window ? findItem(window->contentItem(), objectName) : nullptr;
}

// Clicks the middle of an item, as a user would.
inline void clickItem(QQuickItem *target) {
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(target->window(), Qt::LeftButton, {}, centre.toPoint());
}

// The outcome of an App-side client call: its value or the PlatformError it raised.
template <typename T>
struct ClientOutcome {
    bool done = false;
    std::optional<T> value;
    std::optional<PlatformError> error;
};

template <typename T>
QCoro::Task<void> capture(QCoro::Task<T> task, std::shared_ptr<ClientOutcome<T>> out) {
    try {
        out->value = co_await std::move(task);
    } catch (const PlatformError &e) {
        out->error = e;
    }
    out->done = true;
}

struct Done {};

inline QCoro::Task<void> captureVoid(QCoro::Task<void> task, std::shared_ptr<ClientOutcome<Done>> out) {
    try {
        co_await std::move(task);
        out->value = Done{};
    } catch (const PlatformError &e) {
        out->error = e;
    }
    out->done = true;
}

// Starts a client call; spin until `done`.
template <typename T>
std::shared_ptr<ClientOutcome<T>> startClient(QCoro::Task<T> task) {
    auto out = std::make_shared<ClientOutcome<T>>();
    capture(std::move(task), out);
    return out;
}

inline std::shared_ptr<ClientOutcome<Done>> startClient(QCoro::Task<void> task) {
    auto out = std::make_shared<ClientOutcome<Done>>();
    captureVoid(std::move(task), out);
    return out;
}

template <typename T>
ClientOutcome<T> runClient(QCoro::Task<T> task) {
    auto out = startClient(std::move(task));
    EXPECT_TRUE(testsupport::spinUntil([&] { return out->done; }, 15000)) << "the client call never completed";
    return *out;
}

inline ClientOutcome<Done> runClient(QCoro::Task<void> task) {
    auto out = startClient(std::move(task));
    EXPECT_TRUE(testsupport::spinUntil([&] { return out->done; }, 15000)) << "the client call never completed";
    return *out;
}

}  // namespace misctest
