#pragma once

#include "engine/channels.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <deque>
#include <functional>

namespace host {

// Answers a call with a finished response.
inline void deliver(const engine::MethodResultPtr &result, const engine::MethodResponse &r) {
    switch (r.kind) {
    case engine::MethodResponse::Kind::Success: result->success(r.result); break;
    case engine::MethodResponse::Kind::Error: result->error(r.code, r.message, r.details); break;
    case engine::MethodResponse::Kind::NotImplemented: result->notImplemented(); break;
    }
}

// Runs a service's calls one at a time, in arrival order. A step gets `done` to call once with its answer;
// the next step starts on the event loop after that, so a step never runs inside another's completion.
class SerialCalls : public QObject {
public:
    using Done = std::function<void(engine::MethodResponse)>;
    using Step = std::function<void(Done)>;

    explicit SerialCalls(QObject *parent = nullptr) : QObject(parent) {}

    void enqueue(const engine::MethodResultPtr &result, Step step) {
        m_queue.push_back([this, result, step = std::move(step)]() {
            QPointer<SerialCalls> self(this);
            step([self, result](engine::MethodResponse r) {
                deliver(result, r);
                if (self) QMetaObject::invokeMethod(self, [self]() { self->next(); }, Qt::QueuedConnection);
            });
        });
        if (!m_busy) next();
    }

private:
    void next() {
        if (m_queue.empty()) {
            m_busy = false;
            return;
        }
        m_busy = true;
        auto step = std::move(m_queue.front());
        m_queue.pop_front();
        step();
    }

    bool m_busy = false;
    std::deque<std::function<void()>> m_queue;
};

}  // namespace host
