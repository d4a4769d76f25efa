/*
 * Tests the messenger's method and event channels. A method call is answered exactly once and
 * always later on the event loop: for unknown channels, a handler answering at once or twice, a
 * dropped result, a thrown exception, or an answer from another thread. Awaiting a call in a
 * coroutine resumes with that answer. One stream handler serves every listener of an event
 * channel, and its cancel runs when the last subscription goes. registeredChannels keeps
 * registration order.
 */
#include "engine/channels.h"
#include "support/event_loop.h"

#include <gtest/gtest.h>

#include <QCoroTask>
#include <QThread>

#include <optional>
#include <thread>

using engine::MethodCall;
using engine::MethodResponse;
using engine::MethodResultPtr;
using engine::Messenger;
using engine::StreamEvent;
using engine::Value;
using engine::ValueMap;
using testsupport::spinFor;
using testsupport::spinUntil;

namespace {

// Collects responses in arrival order; the callback captures this, so a Replies must outlive the
// calls it collects for.
struct Replies {
    QList<MethodResponse> got;
    std::function<void(MethodResponse)> sink() {
        return [this](MethodResponse r) { got.append(std::move(r)); };
    }
};

}  // namespace

// An unknown channel still gets one not-implemented response, never from within invoke itself.
TEST(MethodChannels, UnknownChannelAnswersNotImplementedLater) {
    Messenger m;
    Replies r;
    m.invoke("nobody/home", "anything", {}, r.sink());
    EXPECT_TRUE(r.got.isEmpty()) << "answered inside the call";
    ASSERT_TRUE(spinUntil([&] { return !r.got.isEmpty(); }));
    EXPECT_TRUE(r.got.first().isNotImplemented());
}

// A handler answering inside its own call still has both answers delivered later, in call order.
TEST(MethodChannels, HandlerAnsweringAtOnceIsStillDeliveredLater) {
    Messenger m;
    m.setMethodHandler("svc", [](const MethodCall &call, MethodResultPtr result) {
        if (call.method == "echo")
            result->success(call.arguments);
        else
            result->notImplemented();
    });
    Replies r;
    m.invoke("svc", "echo", ValueMap{{"x", 1}}, r.sink());
    m.invoke("svc", "other", {}, r.sink());
    EXPECT_TRUE(r.got.isEmpty());
    ASSERT_TRUE(spinUntil([&] { return r.got.size() == 2; }));
    EXPECT_TRUE(r.got[0].ok());
    EXPECT_EQ(r.got[0].result["x"].toInt(), 1);
    EXPECT_TRUE(r.got[1].isNotImplemented());
}

// Only the first answer counts: the error is delivered and the later success and not-implemented
// answers are dropped.
TEST(MethodChannels, ExactlyOneAnswerEvenWhenHandlerAnswersTwice) {
    Messenger m;
    m.setMethodHandler("svc", [](const MethodCall &, MethodResultPtr result) {
        result->error("bad", "first");
        result->success(1);
        result->notImplemented();
    });
    Replies r;
    m.invoke("svc", "x", {}, r.sink());
    ASSERT_TRUE(spinUntil([&] { return !r.got.isEmpty(); }));
    // Only to see that the later answers never arrive.
    spinFor(50);
    ASSERT_EQ(r.got.size(), 1);
    EXPECT_TRUE(r.got[0].isError());
    EXPECT_EQ(r.got[0].code, "bad");
    EXPECT_EQ(r.got[0].message, "first");
}

// A handler that drops the result without answering still yields one error, with a non-empty code
// and message.
TEST(MethodChannels, DroppedResultAnswersAnError) {
    Messenger m;
    m.setMethodHandler("svc", [](const MethodCall &, MethodResultPtr) {});
    Replies r;
    m.invoke("svc", "x", {}, r.sink());
    ASSERT_TRUE(spinUntil([&] { return !r.got.isEmpty(); }));
    // Only to see that no second answer follows.
    spinFor(50);
    ASSERT_EQ(r.got.size(), 1);
    EXPECT_TRUE(r.got[0].isError());
    EXPECT_FALSE(r.got[0].code.isEmpty());
    EXPECT_FALSE(r.got[0].message.isEmpty());
}

TEST(MethodChannels, ThrowingHandlerAnswersAnError) {
    Messenger m;
    // The error response's message is the exception's text.
    m.setMethodHandler("svc", [](const MethodCall &, MethodResultPtr) { throw std::runtime_error("boom"); });
    Replies r;
    m.invoke("svc", "x", {}, r.sink());
    ASSERT_TRUE(spinUntil([&] { return !r.got.isEmpty(); }));
    EXPECT_TRUE(r.got[0].isError());
    EXPECT_EQ(r.got[0].message, "boom");
}

TEST(MethodChannels, ErrorsCarryCodeMessageAndDetails) {
    Messenger m;
    m.setMethodHandler("svc", [](const MethodCall &, MethodResultPtr result) {
        result->error("E42", "went wrong", ValueMap{{"why", "because"}});
    });
    Replies r;
    m.invoke("svc", "x", {}, r.sink());
    ASSERT_TRUE(spinUntil([&] { return !r.got.isEmpty(); }));
    EXPECT_EQ(r.got[0].code, "E42");
    EXPECT_EQ(r.got[0].message, "went wrong");
    EXPECT_EQ(r.got[0].details["why"].toString(), "because");
}

// The detached worker holds its own copy of the result pointer, while the response callback must
// still run on the test's thread.
TEST(MethodChannels, AnswerFromAnotherThreadArrivesOnTheLoop) {
    Messenger m;
    m.setMethodHandler("svc", [](const MethodCall &, MethodResultPtr result) {
        std::thread([result] { result->success("from worker"); }).detach();
    });
    Replies r;
    QThread *answeredOn = nullptr;
    m.invoke("svc", "x", {}, [&](MethodResponse resp) {
        answeredOn = QThread::currentThread();
        r.got.append(resp);
    });
    ASSERT_TRUE(spinUntil([&] { return !r.got.isEmpty(); }));
    EXPECT_EQ(answeredOn, QThread::currentThread());
    EXPECT_EQ(r.got[0].result.toString(), "from worker");
}

// The map is changed after invoke returns, yet the handler sees 1, so the arguments are taken at
// the time of the call.
TEST(MethodChannels, ArgumentsAreCopiedAcross) {
    Messenger m;
    Value seen;
    m.setMethodHandler("svc", [&](const MethodCall &call, MethodResultPtr result) {
        seen = call.arguments;
        result->success();
    });
    engine::ValueMap args{{"k", 1}};
    Replies r;
    m.invoke("svc", "x", args, r.sink());
    args.insert("k", 2);
    spinUntil([&] { return !r.got.isEmpty(); });
    EXPECT_EQ(seen["k"].toInt(), 1);
}

// The task runs until co_await and suspends there, so got stays empty until the loop delivers 21
// doubled, which is 42.
TEST(MethodChannels, CoroutineCallResumesWithTheAnswer) {
    Messenger m;
    m.setMethodHandler("svc", [](const MethodCall &call, MethodResultPtr result) {
        result->success(call.arguments.toInt() * 2);
    });
    std::optional<MethodResponse> got;
    auto task = [&]() -> QCoro::Task<> {
        got = co_await m.call("svc", "double", 21);
    };
    task();
    EXPECT_FALSE(got.has_value());
    ASSERT_TRUE(spinUntil([&] { return got.has_value(); }));
    EXPECT_EQ(got->result.toInt(), 42);
}

// Two listeners share one call to the stream handler. Cancelling one of them keeps the stream
// open, and dropping the last subscription runs cancel once. Events sent through the old sink
// after that reach no one.
TEST(EventChannels, EventsReachEveryListenerOnTheLoopAndCancelStopsThem) {
    Messenger m;
    engine::EventSinkPtr sink;
    int listens = 0, cancels = 0;
    m.setStreamHandler("ev", {[&](const Value &, engine::EventSinkPtr s) -> std::optional<QString> {
                                  ++listens;
                                  sink = s;
                                  return std::nullopt;
                              },
                              [&](const Value &) { ++cancels; }});
    QList<Value> a, b;
    auto subA = m.listen("ev", {}, [&](const StreamEvent &e) { a.append(e.data); });
    auto subB = m.listen("ev", {}, [&](const StreamEvent &e) { b.append(e.data); });
    EXPECT_EQ(listens, 1);
    ASSERT_TRUE(sink);
    sink->success(1);
    EXPECT_TRUE(a.isEmpty()) << "delivered synchronously";
    ASSERT_TRUE(spinUntil([&] { return a.size() == 1 && b.size() == 1; }));
    subA.cancel();
    EXPECT_EQ(cancels, 0);
    sink->success(2);
    spinUntil([&] { return b.size() == 2; });
    EXPECT_EQ(a.size(), 1);
    // Assigning an empty subscription releases the last listener, which runs cancel.
    subB = {};
    EXPECT_EQ(cancels, 1);
    sink->success(3);  // a stale sink reaches nobody
    // Only to see that nothing more happens.
    spinFor(50);
    EXPECT_EQ(b.size(), 2);
}

// Listening on a channel without a stream handler delivers one error event with code
// not-implemented.
TEST(EventChannels, UnknownChannelReportsAnError) {
    Messenger m;
    std::optional<StreamEvent> got;
    auto sub = m.listen("missing", {}, [&](const StreamEvent &e) { got = e; });
    ASSERT_TRUE(spinUntil([&] { return got.has_value(); }));
    EXPECT_EQ(got->kind, StreamEvent::Kind::Error);
    EXPECT_EQ(got->code, "not-implemented");
}

// The events sent during listen arrive in the order sent: the listen argument as data, then the
// error, then the end of the stream.
TEST(EventChannels, ErrorsAndEndOfStreamAreDelivered) {
    Messenger m;
    m.setStreamHandler("ev", {[&](const Value &args, engine::EventSinkPtr s) -> std::optional<QString> {
                                  s->success(args);
                                  s->error("E", "bad");
                                  s->endOfStream();
                                  return std::nullopt;
                              },
                              {}});
    QList<StreamEvent> got;
    auto sub = m.listen("ev", "hello", [&](const StreamEvent &e) { got.append(e); });
    ASSERT_TRUE(spinUntil([&] { return got.size() == 3; }));
    EXPECT_EQ(got[0].data.toString(), "hello");
    EXPECT_EQ(got[1].code, "E");
    EXPECT_EQ(got[2].kind, StreamEvent::Kind::Done);
}

TEST(Channels, RegistrationOrderIsRecorded) {
    Messenger m;
    m.setMethodHandler("b", [](const MethodCall &, MethodResultPtr r) { r->success(); });
    m.setStreamHandler("b/events", {[](const Value &, engine::EventSinkPtr) { return std::optional<QString>(); }, {}});
    m.setMethodHandler("a", [](const MethodCall &, MethodResultPtr r) { r->success(); });
    // Method and stream channels share one list, kept in registration order.
    EXPECT_EQ(m.registeredChannels(), (QStringList{"b", "b/events", "a"}));
}
