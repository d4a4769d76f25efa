#include "display_end.h"

#include "termination_signals.h"

#include "engine/closing_writes.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSocketNotifier>
#include <QString>

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <pthread.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

// The closing writes' count for the whole process, the one App's copy of engine finds by this name.
extern "C" __attribute__((visibility("default"))) engine::ClosingWritesState zen_closing_writes;
engine::ClosingWritesState zen_closing_writes;

namespace host {

namespace {

using Clock = std::chrono::steady_clock;

// The closing writes run in turn after the main loop: the download records (5 s at most), then the notifications'
// closes (3 s at most).
constexpr std::chrono::milliseconds kClosingWrites{8000};
// Past the closing writes: the longest the process lives once the display's end is taken.
constexpr std::chrono::milliseconds kLastBound{10000};
// How long a parked thread gives the main thread to take over before it takes it for stuck (waiting for that
// very thread, as a window's render loop does) and ends the process itself.
constexpr std::chrono::milliseconds kTakeOver{2000};

std::atomic<bool> g_taken{false};
std::atomic<bool> g_mainTookOver{false};
std::atomic<bool> g_closingWritesDone{false};
pthread_t g_mainThread;
// A parked thread's word to the main thread.
int g_wake[2] = {-1, -1};
QtMessageHandler g_previousHandler = nullptr;

int endStatus() { return quitting() ? 0 : 1; }

[[noreturn]] void endNow(int status) {
    std::fflush(nullptr);
    ::_exit(status);
}

[[noreturn]] void endAfter(std::chrono::milliseconds bound, int status) {
    std::this_thread::sleep_for(bound);
    ::_exit(status);
}

[[noreturn]] void takeOnMainThread() {
    g_taken.store(true);
    const int status = endStatus();
    // Met again while the closing writes finish (a queued call that reached the display): nothing more to wait for.
    if (g_mainTookOver.exchange(true)) endNow(status);
    // Should a queued call wait on the display for good, the process ends all the same.
    std::thread([status] { endAfter(kLastBound, status); }).detach();
    if (!g_closingWritesDone.load() && QCoreApplication::instance() && engine::ClosingWrite::pending() > 0) {
        engine::ClosingWrite::hurryAll();
        // Queued calls only: an update request would wait for the parked render thread, a timer or a socket
        // reaches the event dispatcher and with it the broken connection.
        const auto until = Clock::now() + kClosingWrites;
        while (engine::ClosingWrite::pending() > 0 && Clock::now() < until) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    endNow(status);
}

[[noreturn]] void parkOffMainThread() {
    g_taken.store(true);
    const char byte = 1;
    static_cast<void>(::write(g_wake[0], &byte, 1));
    const auto start = Clock::now();
    for (;;) {
        const auto waited = Clock::now() - start;
        if (waited >= kLastBound || (waited >= kTakeOver && !g_mainTookOver.load())) ::_exit(endStatus());
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

[[noreturn]] void meetTheEnd() {
    if (pthread_equal(pthread_self(), g_mainThread)) takeOnMainThread();
    parkOffMainThread();
}

// Returning would make Xlib exit.
int onXlibIoError(Display *) { meetTheEnd(); }

// The xcb plugin prints this on the main thread, then calls exit(1).
void onMessage(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (g_previousHandler) g_previousHandler(type, context, message);
    if (type == QtWarningMsg && message.startsWith(QLatin1String("The X11 connection broke"))) meetTheEnd();
}

}  // namespace

bool displayEnded() { return g_taken.load(); }

void closingWritesDone() { g_closingWritesDone.store(true); }

void endWithTheDisplay() {
    auto *app = QCoreApplication::instance();
    if (g_wake[0] >= 0 || !app) return;
    g_mainThread = pthread_self();
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_wake) == 0) {
        auto *notifier = new QSocketNotifier(g_wake[1], QSocketNotifier::Read, app);
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { takeOnMainThread(); });
    }
    ::XSetIOErrorHandler(onXlibIoError);
    g_previousHandler = qInstallMessageHandler(onMessage);
}

}  // namespace host
