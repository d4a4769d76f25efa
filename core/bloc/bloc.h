#pragma once

#include "core/bloc/holder_task.h"
#include "core/bloc/state_holder.h"
#include "core/di/type_name.h"

#include <QLoggingCategory>

#include <array>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>

Q_DECLARE_LOGGING_CATEGORY(lcStateHolder)

namespace holder_detail {

template<typename E, typename Variant>
struct AlternativeIndex;

template<typename E, typename... Ts>
struct AlternativeIndex<E, std::variant<Ts...>> {
    static constexpr std::size_t count = (std::size_t(std::is_same_v<E, Ts>) + ...);
    static constexpr std::size_t value = [] {
        std::size_t i = 0;
        static_cast<void>(((std::is_same_v<E, Ts> ? false : (++i, true)) && ...));
        return i;
    }();
};

template<typename T>
inline constexpr bool isVariant = false;
template<typename... Ts>
inline constexpr bool isVariant<std::variant<Ts...>> = true;

}  // namespace holder_detail

// An event-driven state holder. Event is a std::variant of the holder's event structs; State a value type.
//
//   using CounterEvent = std::variant<CounterIncremented, CounterReset>;
//   class CounterBloc : public Bloc<CounterEvent, CounterState> {
//   public:
//       CounterBloc() : Bloc(CounterState{}) {
//           on<CounterIncremented>(&CounterBloc::_onIncremented);
//           on<CounterReset>(&CounterBloc::_onReset);
//       }
//   private:
//       Handler _onIncremented(CounterIncremented event) {      // a coroutine: takes its event by value
//           co_await _repository->save(event.by);
//           emit(state().copyWith(state().count + event.by));    // reads the state current at this point
//       }
//       void _onReset(const CounterReset &) { emit(CounterState{}); }   // or a plain function
//   };
//
// add(event) starts the event's handler at once: it runs up to its first wait before add() returns, and
// handlers of later events do not wait for it, so handlers interleave at their waits. An error escaping a
// handler goes to the error hook. After close(), add() does nothing.
template<typename Event, typename State>
class Bloc : public StateHolder<State> {
    static_assert(holder_detail::isVariant<Event>, "Event must be a std::variant of the event types");

public:
    void add(Event event) {
        if (this->isClosed()) {
            qCDebug(lcStateHolder).noquote() << QStringLiteral("[%1] Event dropped after close").arg(this->tag());
            return;
        }
        const auto &handler = m_handlers[event.index()];
        if (!handler) {
            const QString name = std::visit([](const auto &e) { return typeName<std::decay_t<decltype(e)>>(); }, event);
            StateHolderBase::reportError(this->tag(), std::make_exception_ptr(std::logic_error(
                QStringLiteral("No handler is registered for %1.").arg(name).toStdString())));
            return;
        }
        handler(std::move(event));
    }

protected:
    explicit Bloc(State initial, QObject *parent = nullptr) : StateHolder<State>(std::move(initial), parent) {}

    template<typename E, typename D>
    void on(Handler (D::*handler)(E)) {
        D *self = checkedSelf<E, D>();
        slot<E>() = [self, handler](Event &&event) {
            // Dropping the task leaves the handler running by itself.
            static_cast<void>((self->*handler)(std::get<E>(std::move(event))));
        };
    }

    template<typename E, typename D>
    void on(void (D::*handler)(const E &)) {
        onPlain<E, D>(handler);
    }

    template<typename E, typename D>
    void on(void (D::*handler)(E)) {
        onPlain<E, D>(handler);
    }

    template<typename E, typename D>
    void on(Handler (D::*)(const E &)) = delete;  // a coroutine's event must be taken by value

private:
    template<typename E, typename D, typename Method>
    void onPlain(Method handler) {
        D *self = checkedSelf<E, D>();
        slot<E>() = [self, handler](Event &&event) {
            try {
                (self->*handler)(std::get<E>(std::move(event)));
            } catch (...) {
                StateHolderBase::reportError(self->tag(), std::current_exception());
            }
        };
    }

    template<typename E, typename D>
    D *checkedSelf() {
        static_assert(std::is_base_of_v<Bloc, D>, "the handler must be a member of the holder");
        static_assert(holder_detail::AlternativeIndex<E, Event>::count == 1,
                      "E must be one alternative of the Event variant");
        if (slot<E>())
            throw std::logic_error(
                QStringLiteral("A handler for %1 is already registered.").arg(typeName<E>()).toStdString());
        return static_cast<D *>(this);
    }

    template<typename E>
    std::function<void(Event &&)> &slot() {
        return m_handlers[holder_detail::AlternativeIndex<E, Event>::value];
    }

    std::array<std::function<void(Event &&)>, std::variant_size_v<Event>> m_handlers;
};
