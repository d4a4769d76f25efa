#pragma once

namespace engine {
struct AppContext;
class Messenger;
}  // namespace engine

class QQmlEngine;
class QQuickWindow;

// App's hold on the engine that runs it: the channels to the host's services, the QML engine and the window.
class EngineHost {
public:
    static void init(engine::AppContext *context);
    static engine::Messenger *messenger();
    static QQmlEngine *qmlEngine();
    static QQuickWindow *window();
    static engine::AppContext *context();

    // Tests run App code against their own messenger (with fake handlers) without a host.
    static void setMessengerForTesting(engine::Messenger *messenger);
};
