#include "termination_signals.h"

#include "display_end.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSocketNotifier>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace host {

namespace {

constexpr std::array<int, 3> kSignals{SIGTERM, SIGHUP, SIGINT};

// Written by the handler, read on the main loop: a handler may do nothing but write. The handler stays for the
// life of the process, so no later signal ends the process by its default action.
int g_pipe[2] = {-1, -1};

std::atomic<bool> g_quitting{false};

void onSignal(int) {
    const int saved = errno;
    const char byte = 1;
    static_cast<void>(::write(g_pipe[0], &byte, 1));
    errno = saved;
}

// QCoreApplication::exit also ends every event loop that runs meanwhile, and makes every later one return at once:
// a second exit while the closing writes wait in loops of their own would cut them short. A quit event (what
// QCoreApplication::quit sends) that comes once quitting has begun is dropped here; our own quits go through
// requestQuit. (A first quit event may still be refused by a window, so it does not count as quitting yet.)
class QuitGate : public QObject {
public:
    explicit QuitGate(QObject *parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        return g_quitting && event->type() == QEvent::Quit && watched == QCoreApplication::instance();
    }
};

}  // namespace

bool quitting() { return g_quitting.load(); }

void requestQuit() {
    // The display's end, once taken, is the end.
    if (g_quitting || displayEnded()) return;
    g_quitting = true;
    QCoreApplication::exit(0);
}

void quitOnTerminationSignals() {
    auto *app = QCoreApplication::instance();
    if (g_pipe[0] >= 0 || !app) return;
    app->installEventFilter(new QuitGate(app));
    // However the main loop ended.
    QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { g_quitting = true; });
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0) return;
    // A handler never waits on a full buffer: one byte there is enough.
    ::fcntl(g_pipe[0], F_SETFL, ::fcntl(g_pipe[0], F_GETFL) | O_NONBLOCK);
    ::fcntl(g_pipe[1], F_SETFL, ::fcntl(g_pipe[1], F_GETFL) | O_NONBLOCK);
    auto *notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, app);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char bytes[64];
        while (::read(g_pipe[1], bytes, sizeof bytes) > 0) {
        }
        requestQuit();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals) ::sigaction(signal, &action, nullptr);
}

}  // namespace host
