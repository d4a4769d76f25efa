#pragma once

// One host service registered on a messenger against a real window, with App's clients pointed at it.
#include "core/platform/engine_host.h"
#include "core/platform/platform_error.h"
#include "engine/registry.h"
#include "support/event_loop.h"

#include <QCoroTask>
#include <QQuickWindow>

#include <memory>
#include <optional>
#include <type_traits>

namespace testsupport {

class ServiceRig {
public:
    using Register = void (*)(engine::Registrar *);

    ServiceRig(Register registerService, const QString &name, bool showWindow = false)
        : window(std::make_unique<QQuickWindow>()) {
        window->resize(800, 600);
        if (showWindow) window->show();
        registry = std::make_unique<engine::ServiceRegistry>(&messenger, nullptr, window.get());
        registerService(registry->registrarForPlugin(name));
        EngineHost::setMessengerForTesting(&messenger);
    }
    ~ServiceRig() {
        EngineHost::setMessengerForTesting(nullptr);
        registry.reset();
        window.reset();
    }

    // A raw call on the channel, for what App's clients never send.
    engine::MethodResponse invoke(const QString &channel, const QString &method, const engine::Value &args = {}) {
        std::optional<engine::MethodResponse> response;
        messenger.invoke(channel, method, args, [&response](engine::MethodResponse r) { response = std::move(r); });
        spinUntil([&] { return response.has_value(); }, 10000);
        return response.value_or(engine::MethodResponse::error("test-timeout", "no answer"));
    }

    engine::Messenger messenger;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<engine::ServiceRegistry> registry;
};

// The end of a client call: its value, or the PlatformError it raised.
template <typename T>
struct Outcome {
    bool done = false;
    std::optional<T> value;
    std::optional<PlatformError> error;
};

// Runs the event loop until the client call ends. A void call yields `true` as its value.
template <typename T>
auto settle(QCoro::Task<T> task) {
    using V = std::conditional_t<std::is_void_v<T>, bool, T>;
    auto out = std::make_shared<Outcome<V>>();
    [](QCoro::Task<T> t, std::shared_ptr<Outcome<V>> o) -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(t);
                o->value = true;
            } else {
                o->value = co_await std::move(t);
            }
        } catch (const PlatformError &e) {
            o->error = e;
        }
        o->done = true;
    }(std::move(task), out);
    spinUntil([&] { return out->done; }, 10000);
    return *out;
}

// The value of a client call that must succeed; fails the test otherwise.
#define ZEN_AWAIT_OK(expr)                                                                                    \
    ([&] {                                                                                                    \
        auto outcome_ = ::testsupport::settle(expr);                                                          \
        EXPECT_TRUE(outcome_.done) << #expr << " did not finish";                                             \
        EXPECT_FALSE(outcome_.error.has_value())                                                              \
            << #expr << " raised " << (outcome_.error ? qPrintable(outcome_.error->code()) : "") << ": "      \
            << (outcome_.error ? qPrintable(outcome_.error->message()) : "");                                 \
        return outcome_.value.value_or(decltype(outcome_.value)::value_type{});                               \
    }())

}  // namespace testsupport
