#pragma once

#include "value.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>

namespace engine {

struct MethodCall {
    QString method;
    Value arguments;
};

// The one answer to a method call.
struct MethodResponse {
    enum class Kind { Success, Error, NotImplemented };
    Kind kind = Kind::NotImplemented;
    Value result;     // Success
    QString code;     // Error
    QString message;  // Error
    Value details;    // Error

    bool ok() const { return kind == Kind::Success; }
    bool isError() const { return kind == Kind::Error; }
    bool isNotImplemented() const { return kind == Kind::NotImplemented; }

    static MethodResponse success(Value v = {});
    static MethodResponse error(QString code, QString message, Value details = {});
    static MethodResponse notImplemented();
};

class Messenger;

// Handed to a method handler. Exactly one answer reaches the caller, always later on the messenger's event
// loop; answers may be given from any thread. A result dropped without an answer answers an error.
class MethodResult {
public:
    ~MethodResult();
    MethodResult(const MethodResult &) = delete;
    MethodResult &operator=(const MethodResult &) = delete;

    void success(Value v = {});
    void error(const QString &code, const QString &message, Value details = {});
    void notImplemented();
    bool answered() const;

private:
    friend class Messenger;
    using Reply = std::function<void(MethodResponse)>;
    MethodResult(QPointer<QObject> loop, Reply reply);
    void answer(MethodResponse r);

    struct State;
    std::shared_ptr<State> m_state;
};

using MethodResultPtr = std::shared_ptr<MethodResult>;
using MethodHandler = std::function<void(const MethodCall &, MethodResultPtr)>;

// The producing side of an event channel. Thread-safe; events reach listeners on the messenger's loop.
class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void success(Value event) = 0;
    virtual void error(const QString &code, const QString &message, Value details = {}) = 0;
    virtual void endOfStream() = 0;
};
using EventSinkPtr = std::shared_ptr<EventSink>;

struct StreamHandler {
    // Called when the first listener subscribes; may answer an error string to refuse.
    std::function<std::optional<QString>(const Value &arguments, EventSinkPtr sink)> onListen;
    // Called when the last listener goes away.
    std::function<void(const Value &arguments)> onCancel;
};

struct StreamEvent {
    enum class Kind { Data, Error, Done };
    Kind kind = Kind::Data;
    Value data;
    QString code;
    QString message;
    Value details;
};

// A listener's hold on an event channel; cancels on destruction.
class Subscription {
public:
    Subscription() = default;
    Subscription(Subscription &&other) noexcept;
    Subscription &operator=(Subscription &&other) noexcept;
    Subscription(const Subscription &) = delete;
    Subscription &operator=(const Subscription &) = delete;
    ~Subscription();
    void cancel();
    bool active() const;

private:
    friend class Messenger;
    Subscription(QPointer<Messenger> m, QString channel, quint64 id);
    QPointer<Messenger> m_messenger;
    QString m_channel;
    quint64 m_id = 0;
};

// The named channels between the host's services and App. Lives on the event loop's thread.
class Messenger : public QObject {
    Q_OBJECT
public:
    explicit Messenger(QObject *parent = nullptr);
    ~Messenger() override;

    // Method channels. A null handler removes the channel.
    void setMethodHandler(const QString &channel, MethodHandler handler);
    bool hasMethodHandler(const QString &channel) const;
    // Sends a call; `reply` runs exactly once, on this messenger's loop, never inside invoke().
    void invoke(const QString &channel, const QString &method, const Value &arguments,
                std::function<void(MethodResponse)> reply);

    // Event channels.
    void setStreamHandler(const QString &channel, StreamHandler handler);
    bool hasStreamHandler(const QString &channel) const;
    Subscription listen(const QString &channel, const Value &arguments, std::function<void(const StreamEvent &)> onEvent);

    // Every channel name registered so far, in the order of first registration.
    QStringList registeredChannels() const { return m_registrationOrder; }

    class CallAwaiter {
    public:
        CallAwaiter(Messenger *m, QString channel, QString method, Value args);
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h);
        MethodResponse await_resume() { return std::move(**m_response); }

    private:
        QPointer<Messenger> m_messenger;
        QString m_channel;
        QString m_method;
        Value m_args;
        std::shared_ptr<std::optional<MethodResponse>> m_response = std::make_shared<std::optional<MethodResponse>>();
    };
    // co_await messenger->call(...) yields the MethodResponse.
    CallAwaiter call(const QString &channel, const QString &method, const Value &arguments = {});

private:
    friend class Subscription;
    struct Stream;
    class Sink;
    void unsubscribe(const QString &channel, quint64 id);
    void deliver(const QString &channel, const StreamEvent &event, quint64 generation);
    void noteRegistration(const QString &channel);

    QHash<QString, MethodHandler> m_methods;
    QHash<QString, std::shared_ptr<Stream>> m_streams;
    QStringList m_registrationOrder;
    quint64 m_nextId = 1;
};

}  // namespace engine
