/*
 * Holds the engine's AppContext in file-level pointers and hands out its messenger, QML engine and
 * window.
 */
#include "core/platform/engine_host.h"

#include "engine/view_controller.h"

namespace {
// Stored by init without taking ownership. Every accessor returns nullptr until init runs.
engine::AppContext *g_context = nullptr;
engine::Messenger *g_testMessenger = nullptr;
}  // namespace

void EngineHost::init(engine::AppContext *context) { g_context = context; }

engine::Messenger *EngineHost::messenger() {
    // A testing messenger takes precedence over the context's, even after init.
    if (g_testMessenger) return g_testMessenger;
    return g_context ? g_context->messenger : nullptr;
}

QQmlEngine *EngineHost::qmlEngine() { return g_context ? g_context->qmlEngine : nullptr; }

QQuickWindow *EngineHost::window() { return g_context ? g_context->window : nullptr; }

engine::AppContext *EngineHost::context() { return g_context; }

void EngineHost::setMessengerForTesting(engine::Messenger *messenger) { g_testMessenger = messenger; }
