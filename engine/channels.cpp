/*
 * Implements two kinds of named channel. On a method channel, each call gets exactly one answer
 * through a MethodResult. On an event channel, many listeners share one producer, which feeds them
 * through a Sink. Answers and events are always posted to the messenger's thread as queued calls,
 * so a caller or listener never hears back inside the call that started it. Each event channel
 * keeps a generation counter that rises whenever its producer is cancelled, refused or finished. A
 * Sink carries the generation it was made with, so events from a stale producer are dropped.
 * Subscription is the move-only handle that ends a listener's hold.
 */
#include "channels.h"

#include <QLoggingCategory>
#include <QMetaObject>
#include <QCoreApplication>
#include <QMutex>

#include <exception>
#include <map>

Q_LOGGING_CATEGORY(lcChannels, "zentaphor.engine.channels")

namespace engine {

MethodResponse MethodResponse::success(Value v) {
    MethodResponse r;
    r.kind = Kind::Success;
    r.result = std::move(v);
    return r;
}

MethodResponse MethodResponse::error(QString code, QString message, Value details) {
    MethodResponse r;
    r.kind = Kind::Error;
    r.code = std::move(code);
    r.message = std::move(message);
    r.details = std::move(details);
    return r;
}

MethodResponse MethodResponse::notImplemented() { return MethodResponse(); }

// Shared and locked so that answers given on any thread see one answered flag. The reply is moved
// out by the first answer.
struct MethodResult::State {
    QMutex mutex;
    bool answered = false;
    QPointer<QObject> loop;
    Reply reply;
};

MethodResult::MethodResult(QPointer<QObject> loop, Reply reply) : m_state(std::make_shared<State>()) {
    m_state->loop = std::move(loop);
    m_state->reply = std::move(reply);
}

// A handler that lets its last MethodResultPtr go without answering still answers the caller once,
// with code "no-answer".
MethodResult::~MethodResult() {
    if (!answered()) answer(MethodResponse::error("no-answer", "The handler dropped the call without answering."));
}

bool MethodResult::answered() const {
    QMutexLocker lock(&m_state->mutex);
    return m_state->answered;
}

void MethodResult::success(Value v) { answer(MethodResponse::success(std::move(v))); }

void MethodResult::error(const QString &code, const QString &message, Value details) {
    answer(MethodResponse::error(code, message, std::move(details)));
}

void MethodResult::notImplemented() { answer(MethodResponse::notImplemented()); }

void MethodResult::answer(MethodResponse r) {
    QPointer<QObject> loop;
    Reply reply;
    {
        QMutexLocker lock(&m_state->mutex);
        // The flag is tested and set under one lock, so when two answers race, only the first is
        // delivered.
        if (m_state->answered) {
            qCWarning(lcChannels) << "[Messenger] A call was answered twice; the second answer is ignored.";
            return;
        }
        m_state->answered = true;
        loop = m_state->loop;
        reply = std::move(m_state->reply);
    }
    // If the messenger is gone or no reply was given, nobody is waiting, and the answer is dropped
    // after being marked as given.
    if (!loop || !reply) return;
    // Always queued: the caller never sees its answer inside the call, whatever thread answers.
    QMetaObject::invokeMethod(
        loop.data(), [reply = std::move(reply), r = std::move(r)]() { reply(r); }, Qt::QueuedConnection);
}

// ---- event channels ----

struct Messenger::Stream {
    StreamHandler handler;
    // Keyed by subscription id in a std::map, so each event reaches listeners in the order they
    // subscribed.
    std::map<quint64, std::function<void(const StreamEvent &)>> listeners;
    // The arguments of the listen that started the current producer; onCancel receives the same
    // value.
    Value arguments;
    quint64 generation = 0;  // bumped whenever the producing side is cancelled
    bool listening = false;
};

// The producer's handle. Each event is posted to the messenger's loop and checked there, in
// deliver(), against the stream's current generation.
class Messenger::Sink : public EventSink {
public:
    Sink(QPointer<Messenger> m, QString channel, quint64 generation)
        : m_messenger(std::move(m)), m_channel(std::move(channel)), m_generation(generation) {}

    void success(Value event) override {
        StreamEvent e;
        e.kind = StreamEvent::Kind::Data;
        e.data = std::move(event);
        post(std::move(e));
    }
    void error(const QString &code, const QString &message, Value details) override {
        StreamEvent e;
        e.kind = StreamEvent::Kind::Error;
        e.code = code;
        e.message = message;
        e.details = std::move(details);
        post(std::move(e));
    }
    void endOfStream() override {
        StreamEvent e;
        e.kind = StreamEvent::Kind::Done;
        post(std::move(e));
    }

private:
    void post(StreamEvent e) {
        QPointer<Messenger> m = m_messenger;
        // A destroyed messenger drops the event here. The queued lambda checks the QPointer again,
        // because the messenger may die before the call runs.
        if (!m) return;
        QMetaObject::invokeMethod(
            m.data(),
            [m, channel = m_channel, e = std::move(e), gen = m_generation]() {
                if (m) m->deliver(channel, e, gen);
            },
            Qt::QueuedConnection);
    }

    QPointer<Messenger> m_messenger;
    QString m_channel;
    quint64 m_generation;
};

Messenger::Messenger(QObject *parent) : QObject(parent) {}

// Producers still running are cancelled with their listen arguments; their listeners receive no
// final event.
Messenger::~Messenger() {
    for (auto it = m_streams.begin(); it != m_streams.end(); ++it) {
        auto &s = *it.value();
        if (s.listening && s.handler.onCancel) s.handler.onCancel(s.arguments);
    }
}

// Only a name's first registration counts. Registering it again, or as both a method and a stream,
// keeps its original place.
void Messenger::noteRegistration(const QString &channel) {
    if (!m_registrationOrder.contains(channel)) m_registrationOrder.append(channel);
}

// A removed channel keeps its entry in the registration order.
void Messenger::setMethodHandler(const QString &channel, MethodHandler handler) {
    if (!handler) {
        m_methods.remove(channel);
        return;
    }
    m_methods.insert(channel, std::move(handler));
    noteRegistration(channel);
}

bool Messenger::hasMethodHandler(const QString &channel) const { return m_methods.contains(channel); }

void Messenger::invoke(const QString &channel, const QString &method, const Value &arguments,
                       std::function<void(MethodResponse)> reply) {
    // The result is built before the lookup, so an unknown channel also answers through the queued
    // path.
    auto result = MethodResultPtr(new MethodResult(QPointer<QObject>(this), std::move(reply)));
    const auto it = m_methods.constFind(channel);
    if (it == m_methods.constEnd()) {
        result->notImplemented();
        return;
    }
    const MethodHandler handler = it.value();  // copy: the handler may replace itself
    // A throwing handler answers "handler-failed", unless it answered before throwing, in which
    // case that earlier answer stands.
    try {
        handler(MethodCall{method, arguments}, result);
    } catch (const std::exception &e) {
        if (!result->answered()) result->error("handler-failed", QString::fromUtf8(e.what()));
    } catch (...) {
        if (!result->answered()) result->error("handler-failed", "The handler raised an unknown error.");
    }
}

Messenger::CallAwaiter::CallAwaiter(Messenger *m, QString channel, QString method, Value args)
    : m_messenger(m), m_channel(std::move(channel)), m_method(std::move(method)), m_args(std::move(args)) {}

void Messenger::CallAwaiter::await_suspend(std::coroutine_handle<> h) {
    if (!m_messenger) {
        *m_response = MethodResponse::error("no-messenger", "The engine is gone.");
        // Resume later so the awaiting coroutine never continues inside its own await.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [h]() { h.resume(); }, Qt::QueuedConnection);
        return;
    }
    // The slot is shared with the reply, which fills it before resuming the coroutine;
    // await_resume then moves the response out of it.
    auto slot = m_response;
    m_messenger->invoke(m_channel, m_method, m_args, [slot, h](MethodResponse r) {
        *slot = std::move(r);
        h.resume();
    });
}

Messenger::CallAwaiter Messenger::call(const QString &channel, const QString &method, const Value &arguments) {
    return CallAwaiter(this, channel, method, arguments);
}

void Messenger::setStreamHandler(const QString &channel, StreamHandler handler) {
    auto it = m_streams.find(channel);
    if (it != m_streams.end()) {
        auto &s = *it.value();
        // Replacing or removing a handler first stops its running producer. Raising the generation
        // makes events still queued from the old sink fall away. Current listeners stay in the map
        // but hear nothing until a later listen() restarts the producer.
        if (s.listening && s.handler.onCancel) s.handler.onCancel(s.arguments);
        s.listening = false;
        ++s.generation;
        // An empty onListen removes the channel; later cancels from its old listeners find no
        // stream and do nothing.
        if (!handler.onListen) {
            m_streams.erase(it);
            return;
        }
        s.handler = std::move(handler);
        return;
    }
    // A new channel with no onListen is neither stored nor added to the registration order.
    if (!handler.onListen) return;
    auto s = std::make_shared<Stream>();
    s->handler = std::move(handler);
    m_streams.insert(channel, s);
    noteRegistration(channel);
}

bool Messenger::hasStreamHandler(const QString &channel) const { return m_streams.contains(channel); }

Subscription Messenger::listen(const QString &channel, const Value &arguments,
                               std::function<void(const StreamEvent &)> onEvent) {
    // Ids start at 1 and rise for every listen, including failed ones, because id 0 marks an
    // inactive Subscription.
    const quint64 id = m_nextId++;
    auto it = m_streams.find(channel);
    // An unknown channel sends one queued "not-implemented" error to this listener only and
    // returns an inactive subscription.
    if (it == m_streams.end()) {
        QPointer<Messenger> self(this);
        QMetaObject::invokeMethod(
            this,
            [onEvent, channel]() {
                StreamEvent e;
                e.kind = StreamEvent::Kind::Error;
                e.code = "not-implemented";
                e.message = "No stream handler on channel " + channel;
                onEvent(e);
            },
            Qt::QueuedConnection);
        return Subscription(self, channel, 0);
    }
    auto stream = it.value();
    stream->listeners.emplace(id, std::move(onEvent));
    // Only a listener that finds the stream stopped starts the producer, with its own arguments.
    // Later listeners join that producer, and their arguments are ignored.
    if (!stream->listening) {
        stream->listening = true;
        stream->arguments = arguments;
        auto sink = std::make_shared<Sink>(QPointer<Messenger>(this), channel, stream->generation);
        std::optional<QString> refused;
        try {
            refused = stream->handler.onListen(arguments, sink);
        } catch (const std::exception &e) {
            // A throwing onListen counts as a refusal, with the exception's text as the message.
            refused = QString::fromUtf8(e.what());
        }
        // A refusal drops every listener then in the map, not only the new one. Each of them hears
        // "listen-refused" once, through a queued call. Their handles' later cancels find no id.
        if (refused) {
            stream->listening = false;
            ++stream->generation;
            auto listeners = std::move(stream->listeners);
            stream->listeners.clear();
            const QString message = *refused;
            QMetaObject::invokeMethod(
                this,
                [listeners, message]() {
                    StreamEvent e;
                    e.kind = StreamEvent::Kind::Error;
                    e.code = "listen-refused";
                    e.message = message;
                    for (const auto &[lid, cb] : listeners) cb(e);
                },
                Qt::QueuedConnection);
            return Subscription(QPointer<Messenger>(this), channel, 0);
        }
    }
    return Subscription(QPointer<Messenger>(this), channel, id);
}

void Messenger::unsubscribe(const QString &channel, quint64 id) {
    auto it = m_streams.find(channel);
    if (it == m_streams.end()) return;
    auto stream = it.value();
    // An id that is unknown or already removed is ignored, so cancelling twice does nothing the
    // second time.
    if (stream->listeners.erase(id) == 0) return;
    // When the last listener leaves, the producer stops. The generation bump drops events that its
    // sink has already queued.
    if (stream->listeners.empty() && stream->listening) {
        stream->listening = false;
        ++stream->generation;
        if (stream->handler.onCancel) stream->handler.onCancel(stream->arguments);
    }
}

void Messenger::deliver(const QString &channel, const StreamEvent &event, quint64 generation) {
    auto it = m_streams.find(channel);
    if (it == m_streams.end()) return;
    auto stream = it.value();  // keep alive while callbacks run
    // The event is dropped if it came from a producer that has since been cancelled, refused or
    // replaced.
    if (stream->generation != generation || !stream->listening) return;
    // Copy: a callback may cancel its own or another subscription.
    const auto listeners = stream->listeners;
    for (const auto &[id, cb] : listeners) {
        // A listener removed by an earlier callback in this same round is skipped.
        if (stream->listeners.count(id)) cb(event);
    }
    // "Done" ends the producer without calling onCancel and drops every listener. The generation
    // check skips this when a callback has already stopped or restarted the stream.
    if (event.kind == StreamEvent::Kind::Done && stream->generation == generation) {
        stream->listeners.clear();
        stream->listening = false;
        ++stream->generation;
    }
}

Subscription::Subscription(QPointer<Messenger> m, QString channel, quint64 id)
    : m_messenger(std::move(m)), m_channel(std::move(channel)), m_id(id) {}

Subscription::Subscription(Subscription &&other) noexcept
    : m_messenger(std::move(other.m_messenger)), m_channel(std::move(other.m_channel)), m_id(other.m_id) {
    // The moved-from handle keeps id 0, so its destructor releases nothing.
    other.m_id = 0;
}

Subscription &Subscription::operator=(Subscription &&other) noexcept {
    if (this != &other) {
        // This handle's current hold is released before it takes over the other's.
        cancel();
        m_messenger = std::move(other.m_messenger);
        m_channel = std::move(other.m_channel);
        m_id = other.m_id;
        other.m_id = 0;
    }
    return *this;
}

Subscription::~Subscription() { cancel(); }

void Subscription::cancel() {
    // Nothing is released when the handle is inactive or its messenger is gone; either way the
    // handle becomes inactive.
    if (m_id && m_messenger) m_messenger->unsubscribe(m_channel, m_id);
    m_id = 0;
}

bool Subscription::active() const { return m_id != 0 && m_messenger; }

}  // namespace engine
