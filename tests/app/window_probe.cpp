// Preloaded into the real program (LD_PRELOAD) to watch its main window from the inside; it never touches App.
// PROBE_MAXIMISE=1   maximises the window as it is first shown, before App prepares it.
// PROBE_SCREENSHOT   file to save a grab of the window to once the root view has drawn.
// PROBE_SETTLE_MS    wait after the root view's first frame before reporting (default 500).
// PROBE_WAIT_FOR     objectName of an item that must be visible (with a size) before the first frame counts, e.g.
//                    the first row of the home page.
// PROBE_GO           a location the probe sends the router to at the root view's first frame (as a user's tap
//                    would), before the settle wait; PROBE_GO_TITLE gives it a "title" extra, PROBE_GO_TEXT a
//                    text extra instead; PROBE_GO_DELAY_MS sends it that long after the first frame (and the
//                    settle wait then starts from it).
// PROBE_PAGE_LOADED=1 prints "probe-page-loaded ms=N" once the web player screen's first load has finished, N
//                    counted from PROBE_GO.
// PROBE_VIDEO_FRAME=1 prints "probe-video-frame ms=N" once a player's video item has drawn a frame of a playing
//                    stream (its controller's position above zero), N counted from PROBE_GO; with PROBE_CPU_MS it
//                    then prints "probe-cpu ms=M seconds=S", the CPU time the process used in the M ms after it.
// PROBE_RESIZE       WxH: the window is resized to it at the root view's first frame (it may be taller than the
//                    screen: the screenshot is rendered, not read back from the screen).
// PROBE_CLICK        ","-separated objectNames clicked in turn after PROBE_GO, as a mouse would (press and release
//                    at the item's centre); each is waited for (visible, with a size; 20 s at most) and clicked once
//                    its opening transition had time to end. Prints "probe-click NAME" per click, or
//                    "probe-click failed NAME" and stops; the settle wait starts after the last one. An entry
//                    "=NAME" only waits for the item; "=NAME.PROPERTY" (a path, "a.b") also for that property of
//                    it to hold a true value (true, a number other than zero, a text not empty), and
//                    "=NAME.PROPERTY~REGEX" for its text to match REGEX; the moment it holds the probe prints
//                    "probe-held NAME.PROPERTY=[…]" with the value. An entry "~NAME" moves the pointer over the
//                    item's centre without pressing ("probe-hover NAME"). An entry ">FILE" saves a grab of the
//                    window to FILE ("probe-snap FILE"). An entry "!quit" quits the application, "!term", "!hup"
//                    and "!int" send the process SIGTERM (as the desktop session ending does), SIGHUP or SIGINT;
//                    "!term+hup" sends SIGTERM, then SIGHUP the moment the program has begun to quit (its
//                    aboutToQuit; as a session's end sends both, one after the other); "!display" ends the X server
//                    (SIGTERM to the process PROBE_DISPLAY_PID, as a session's end ends it), and "!A/B" takes two of
//                    these at once, "!A/MS/B" B MS ms after A (from a thread of its own); "!end" does nothing (the step
//                    before ends the program, a click on the window's close button); each prints "probe-end
//                    ACTION" and is the last step: the probe then waits for the program to end. An entry "key:KEY"
//                    (a key as QKeySequence names it: Tab, Space, Shift+Tab) presses and releases that key at the
//                    window as a keyboard would and, 500 ms on, prints "probe-key KEY from=[…] to=[…] drawn=0|1
//                    window=WxH states=S": the item with the keyboard focus before and after the key (its
//                    objectName, else its type, then "<" and its nearest named ancestor; empty for none), whether
//                    the pixels of the one after (and 8 around it) changed over the key, and the window's size and
//                    Qt::WindowStates. Each step's line ends with "seen=[…]": the names of PROBE_SEEN (","-separated)
//                    visible at that moment.
// PROBE_TEXTS        ","-separated objectNames: at the report the probe prints "text NAME=[…]", the text of the
//                    first visible item so named (empty when none), and "text-box NAME x=… y=… w=… h=… whole=0|1"
//                    (window coordinates; whole: not elided, not transparent, and inside the window and every
//                    clipping item above it), then "text-ink NAME colour=#AARRGGBB opacity=… x=… y=… w=… h=…" for
//                    the text item that draws it (the item, or the first visible text item under it with its text):
//                    its colour, its opacity times its ancestors', its box. An entry CONTAINER/NAME names the
//                    left-most visible item so named inside the visible item named CONTAINER.
// PROBE_PAGE_TRUE    a JavaScript expression: after the settle wait the probe evaluates it in the page of the web
//                    view on screen until it is true (30 s at most) and prints "probe-page-true seen" (or
//                    "timed-out"); the page's title then reads "probe-page-true".
// PROBE_REPORT_WHEN  a file: the report (and the screenshot) waits until it exists, 60 s at most, and prints
//                    "probe-report-when seen" (or "timed-out").
// PROBE_BENEATH      ","-separated objectNames: before each click of PROBE_CLICK the probe prints
//                    "probe-beneath NAME [A,B]", the ones of these names whose visible items lie under the point it
//                    clicks (whatever covers them).
// PROBE_TYPE         text typed, key by key, into the item named "searchField" half a second after PROBE_GO.
// PROBE_PICTURES     network pictures to wait for before the screenshot, ";"-separated as CONTAINER/NAME: the
//                    NetworkImage (named "picture") in or of the left-most visible item named NAME inside the
//                    visible item named CONTAINER. Once each has loaded and faded in (or after 30 s) the probe prints, per picture,
//                    "picture CONTAINER/NAME url=… x=… y=… w=… h=… status=…" (window coordinates; status is the
//                    Image status, 1 when ready) and then reports.
// PROBE_IDLE         ","-separated steps taken in turn after the settle wait, each followed by an idle measurement:
//                    "tab:N" shows tab N (the tab callback, AppRouter.selectBranch), "type:TEXT" types TEXT into the
//                    search field, "." stays where it is. After each step and PROBE_IDLE_SETTLE_MS (default 3000)
//                    of quiet, the probe counts the frames the window swaps and the CPU the process uses over
//                    PROBE_IDLE_MS (default 20000) and prints "probe-idle STEP cpu=P frames=F running=[…]" (P in
//                    percent of one core; running: the animations and repeating timers still running then, by
//                    class and QML file); after the last step it reports.
// Prints "first-frame" at the root view's first frame, then one "report …" line and "after-shrink W H", and quits.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <QJsonDocument>
#include <QJsonObject>
#include <QColor>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QVariantMap>
#include <QQuickWindow>
#include <QScreen>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <unistd.h>

#include "probe_pointer.h"

namespace {

QElapsedTimer g_clock;

QQuickItem *rootView(QQuickWindow *window) {
    const auto children = window->contentItem()->childItems();
    for (QQuickItem *item : children)
        if (item->objectName() == QLatin1String("zentaphorApp") || item->objectName() == QLatin1String("startupFailure"))
            return item;
    return nullptr;
}

// A visible item with a size and that objectName below `item`.
bool hasVisible(QQuickItem *item, const QString &name) {
    if (!item || !item->isVisible()) return false;
    if (item->objectName() == name && item->width() > 0 && item->height() > 0) return true;
    const auto children = item->childItems();
    for (QQuickItem *child : children)
        if (hasVisible(child, name)) return true;
    return false;
}

// Peak resident memory of this process, in KiB.
long peakMemoryKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// Whether the web engine's library is mapped into this process.
bool webEngineLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

// Whether a child process of this one is a web-engine helper.
bool webEngineStarted() {
    const QString self = QString::number(::getpid());
    const auto entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &pid : entries) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray text = stat.readAll();
        const qsizetype close = text.lastIndexOf(')');
        if (close < 0) continue;
        const QList<QByteArray> fields = text.mid(close + 2).split(' ');
        if (fields.size() > 1 && fields[1] == self.toLatin1() && text.contains("QtWebEngine")) return true;
    }
    return false;
}

class Probe : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (fromTheDisplaysPointer(watched, event)) return true;
        if (event->type() == QEvent::Show && !m_window) {
            if (auto *window = qobject_cast<QQuickWindow *>(watched)) {
                m_window = window;
                if (qEnvironmentVariableIntValue("PROBE_MAXIMISE") == 1) {
                    window->setWindowStates(Qt::WindowMaximized);
                    m_startedMaximised = window->windowStates().testFlag(Qt::WindowMaximized);
                }
                auto *poll = new QTimer(this);
                connect(poll, &QTimer::timeout, this, [this, poll] {
                    if (!m_window || !rootView(m_window)) return;
                    const QString waitFor = qEnvironmentVariable("PROBE_WAIT_FOR");
                    if (!waitFor.isEmpty() && !hasVisible(m_window->contentItem(), waitFor)) return;
                    poll->stop();
                    // The first frame synchronised after the root view was there: a frame the render thread was
                    // still drawing when the view came (one synchronised before it) does not count.
                    auto rootSynced = std::make_shared<std::atomic_bool>(false);
                    connect(m_window, &QQuickWindow::beforeSynchronizing, this,
                            [rootSynced] { rootSynced->store(true); }, Qt::DirectConnection);
                    connect(m_window, &QQuickWindow::frameSwapped, this, [this, rootSynced] {
                        if (rootSynced->load()) QMetaObject::invokeMethod(this, &Probe::onFrame, Qt::QueuedConnection);
                    }, Qt::DirectConnection);
                    m_window->update();
                });
                poll->start(10);
            }
        }
        return false;
    }

private:
    void onFrame() {
        if (m_sawFrame) return;
        m_sawFrame = true;
        connect(m_window, &QQuickWindow::frameSwapped, this, [this] { ++m_frames; }, Qt::DirectConnection);
        std::printf("first-frame %lld\n", static_cast<long long>(g_clock.elapsed()));
        std::fflush(stdout);
        const QStringList size = qEnvironmentVariable("PROBE_RESIZE").split(QLatin1Char('x'));
        if (size.size() != 2) return start();
        // The window system answers the resize later: the steps start once the scene has taken the new size.
        const QSize wanted(size[0].toInt(), size[1].toInt());
        m_window->resize(wanted);
        QElapsedTimer waited;
        waited.start();
        auto *poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [this, poll, wanted, waited] {
            QQuickItem *root = m_window ? rootView(m_window) : nullptr;
            const bool resized = !root || (root->size().toSize() == wanted && m_window->contentItem()->size().toSize() == wanted);
            if (!resized && waited.elapsed() < 10000) return;
            if (!resized) std::printf("probe-resize timed-out\n");
            poll->stop();
            poll->deleteLater();
            start();
        });
        poll->start(20);
    }

    // After the first frame (and the resize): the location, then the clicks or the settle wait.
    void start() {
        const int settle = qEnvironmentVariableIsSet("PROBE_SETTLE_MS") ? qEnvironmentVariableIntValue("PROBE_SETTLE_MS") : 500;
        const int delay = qEnvironmentVariableIntValue("PROBE_GO_DELAY_MS");
        if (delay > 0)
            QTimer::singleShot(delay, this, &Probe::goToLocation);
        else
            goToLocation();
        const QStringList clicks = qEnvironmentVariable("PROBE_CLICK").split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (clicks.isEmpty())
            QTimer::singleShot(std::max(delay, 0) + settle, this, &Probe::waitForPictures);
        else
            QTimer::singleShot(std::max(delay, 0), this, [this, clicks, settle] { clickInTurn(clicks, settle); });
    }

    // Clicks the items named in `names` one after another, then waits `settle` ms and reports.
    void clickInTurn(QStringList names, int settle) {
        if (names.isEmpty()) {
            QTimer::singleShot(settle, this, &Probe::waitForPictures);
            return;
        }
        const QString name = names.takeFirst();
        if (name.startsWith(QLatin1Char('>'))) {
            const QString file = name.mid(1);
            const bool saved = m_window && m_window->grabWindow().save(file);
            std::printf("probe-snap %s saved=%d seen=[%s]\n", qPrintable(file), int(saved), qPrintable(seen()));
            std::fflush(stdout);
            QTimer::singleShot(0, this, [this, names, settle] { clickInTurn(names, settle); });
            return;
        }
        if (name.startsWith(QLatin1Char('!'))) {
            std::printf("probe-end %s seen=[%s]\n", qPrintable(name.mid(1)), qPrintable(seen()));
            std::fflush(stdout);
            // "!SIG" or "!SIG+SIG2": the signal now, the second one the moment the program has begun to quit.
            const QStringList signalNames = name.mid(1).split(QLatin1Char('+'));
            const auto number = [](const QString &n) {
                return n == QLatin1String("term") ? SIGTERM : n == QLatin1String("hup") ? SIGHUP
                       : n == QLatin1String("int") ? SIGINT : 0;
            };
            if (signalNames.size() == 2 && number(signalNames[1]) != 0) {
                const int second = number(signalNames[1]);
                QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                                 [second] { ::kill(::getpid(), second); });
            }
            // "!A/B…": the steps in turn at once, "/MS/" waits MS ms between two (on a thread of its own: the main
            // thread may be held up); "display" ends the X server (SIGTERM to PROBE_DISPLAY_PID).
            if (name.contains(QLatin1Char('/')) || name == QLatin1String("!display")) {
                std::vector<int> plan;  // a target's signal as -1 (the display) or the signal; a wait as its ms + 1000
                for (const QString &part : name.mid(1).split(QLatin1Char('/'))) {
                    bool isNumber = false;
                    const int ms = part.toInt(&isNumber);
                    plan.push_back(isNumber ? 1000 + ms : part == QLatin1String("display") ? -1 : number(part));
                }
                const pid_t display = pid_t(qEnvironmentVariableIntValue("PROBE_DISPLAY_PID"));
                const auto take = [display](int step) {
                    if (step == -1) {
                        if (display > 0) ::kill(display, SIGTERM);
                    } else if (step >= 1000) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(step - 1000));
                    } else if (step > 0) {
                        ::kill(::getpid(), step);
                    }
                };
                const auto wait = std::find_if(plan.begin(), plan.end(), [](int step) { return step >= 1000; });
                std::for_each(plan.begin(), wait, take);
                if (wait != plan.end()) {
                    std::thread([take, rest = std::vector<int>(wait, plan.end())] {
                        for (const int step : rest) take(step);
                    }).detach();
                }
                return;
            }
            if (name == QLatin1String("!quit")) QCoreApplication::quit();
            else if (const int first = number(signalNames[0])) ::kill(::getpid(), first);
            return;
        }
        if (name.startsWith(QLatin1String("key:"))) {
            pressKey(name.mid(4), [this, names, settle] { clickInTurn(names, settle); });
            return;
        }
        const bool waitOnly = name.startsWith(QLatin1Char('='));
        const bool hover = name.startsWith(QLatin1Char('~'));
        // NAME.PROPERTY~REGEX, without its leading "=" or "~".
        const QString spec = waitOnly || hover ? name.mid(1) : name;
        const QString path = spec.section(QLatin1Char('~'), 0, 0);
        const QString itemName = path.section(QLatin1Char('.'), 0, 0);
        const QString property = path.section(QLatin1Char('.'), 1);
        const QString pattern = spec.contains(QLatin1Char('~')) ? spec.section(QLatin1Char('~'), 1) : QString();
        QElapsedTimer waited;
        waited.start();
        auto *poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this,
                [this, poll, waited, name, names, settle, waitOnly, hover, itemName, property, pattern] {
            QQuickItem *item = m_window ? findNamed(m_window->contentItem(), itemName) : nullptr;
            const bool ready = item && item->width() > 0 && item->height() > 0 && holds(item, property, pattern);
            if (!ready && waited.elapsed() < 20000) return;
            poll->stop();
            poll->deleteLater();
            if (!ready) {
                std::printf("probe-click failed %s seen=[%s]\n", qPrintable(name), qPrintable(seen()));
                std::fflush(stdout);
                QTimer::singleShot(settle, this, &Probe::waitForPictures);
                return;
            }
            if (!property.isEmpty()) {
                // The value as it held, before anything later (a timer hiding it) could change it.
                std::printf("probe-held %s.%s=[%s]\n", qPrintable(itemName), qPrintable(property),
                            qPrintable(valueAt(item, property).toString()));
                std::fflush(stdout);
            }
            if (hover) {
                const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
                QMouseEvent move(QEvent::MouseMove, at, at, m_window->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                                 Qt::NoModifier);
                move.setTimestamp(quint64(g_clock.elapsed()));
                QCoreApplication::sendEvent(m_window, &move);
                std::printf("probe-hover %s seen=[%s]\n", qPrintable(itemName), qPrintable(seen()));
                std::fflush(stdout);
                clickInTurn(names, settle);
                return;
            }
            // Time for a sheet's or a page's opening transition, then the click where the item is by then, once
            // it has stopped moving (a press and its release land on the same spot of it).
            whenStill(itemName, [this, name, names, settle, waitOnly, itemName] {
                QQuickItem *target = m_window ? findNamed(m_window->contentItem(), itemName) : nullptr;
                if (waitOnly || !target) {
                    std::printf("probe-%s %s seen=[%s]\n", waitOnly ? "wait" : "click failed",
                                qPrintable(waitOnly ? name.mid(1) : name), qPrintable(seen()));
                    std::fflush(stdout);
                    if (waitOnly) {
                        QTimer::singleShot(0, this, [this, names, settle] { clickInTurn(names, settle); });
                        return;
                    }
                    QTimer::singleShot(settle, this, &Probe::waitForPictures);
                    return;
                }
                const QString before = seen();
                const QPointF at = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
                const QPointF global = m_window->mapToGlobal(at);
                std::printf("probe-beneath %s [%s]\n", qPrintable(name), qPrintable(beneath(at)));
                // As a hand would: the pointer arrives, presses, and lets go a moment later. The release carries
                // the time the hand let go, as the window system stamps it, however late a busy program reads
                // it: a release stamped with its late delivery would count as a long press, which taps nothing.
                const quint64 pressedAt = quint64(g_clock.elapsed()) + 1;
                QMouseEvent move(QEvent::MouseMove, at, at, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
                move.setTimestamp(pressedAt - 1);
                QCoreApplication::sendEvent(m_window, &move);
                QMouseEvent press(QEvent::MouseButtonPress, at, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                press.setTimestamp(pressedAt);
                QCoreApplication::sendEvent(m_window, &press);
                QTimer::singleShot(80, this, [this, at, global, name, names, settle, before, pressedAt] {
                    if (m_window) {
                        QMouseEvent release(QEvent::MouseButtonRelease, at, at, global, Qt::LeftButton, Qt::NoButton,
                                            Qt::NoModifier);
                        release.setTimestamp(pressedAt + 80);
                        QCoreApplication::sendEvent(m_window, &release);
                    }
                    std::printf("probe-click %s seen=[%s]\n", qPrintable(name), qPrintable(before));
                    std::fflush(stdout);
                    clickInTurn(names, settle);
                });
            });
        });
        poll->start(50);
    }

    // The "key:KEY" step of PROBE_CLICK.
    void pressKey(const QString &keyName, std::function<void()> then) {
        if (!m_window) return;
        const QKeyCombination key = QKeySequence::fromString(keyName)[0];
        const QString text = key.key() == Qt::Key_Tab ? QStringLiteral("\t")
                           : key.key() == Qt::Key_Space ? QStringLiteral(" ") : QString();
        QPointer<QQuickItem> from = m_window->activeFocusItem();
        const QImage before = m_window->grabWindow();
        QKeyEvent press(QEvent::KeyPress, key.key(), key.keyboardModifiers(), text);
        QKeyEvent release(QEvent::KeyRelease, key.key(), key.keyboardModifiers(), text);
        QCoreApplication::sendEvent(m_window, &press);
        QCoreApplication::sendEvent(m_window, &release);
        QTimer::singleShot(500, this, [this, keyName, from, before, then] {
            if (!m_window) return;
            QQuickItem *to = m_window->activeFocusItem();
            bool drawn = false;
            if (to && to != m_window->contentItem()) {
                const QImage after = m_window->grabWindow();
                const qreal ratio = after.devicePixelRatio();
                // The item and a margin around it, where a focus ring may lie.
                const QRectF scene = to->mapRectToScene(QRectF(0, 0, to->width(), to->height())).adjusted(-8, -8, 8, 8);
                const QRect box =
                    QRectF(scene.topLeft() * ratio, scene.size() * ratio).toAlignedRect().intersected(after.rect());
                int changed = 0;
                for (int y = box.top(); y <= box.bottom() && after.size() == before.size(); ++y)
                    for (int x = box.left(); x <= box.right(); ++x) changed += before.pixel(x, y) != after.pixel(x, y);
                drawn = changed >= 20;
            }
            const QSize size = m_window->size();
            std::printf("probe-key %s from=[%s] to=[%s] drawn=%d window=%dx%d states=%d seen=[%s]\n",
                        qPrintable(keyName), qPrintable(focusName(from)), qPrintable(focusName(to)), int(drawn),
                        size.width(), size.height(), int(m_window->windowStates().toInt()), qPrintable(seen()));
            std::fflush(stdout);
            then();
        });
    }

    // An item with the keyboard focus as "probe-key" names it.
    QString focusName(QQuickItem *item) const {
        if (!item || !m_window || item == m_window->contentItem()) return {};
        QString name = item->objectName();
        if (name.isEmpty())
            name = QString::fromLatin1(item->metaObject()->className()).section(QLatin1String("_QML"), 0, 0);
        for (QQuickItem *above = item->parentItem(); above; above = above->parentItem())
            if (!above->objectName().isEmpty()) return name + QLatin1Char('<') + above->objectName();
        return name;
    }

    // Runs `then` 600 ms on, once the item named `name` shows at the same place in two checks with a drawn frame
    // between them (the scene laid out what changed before that frame), or is gone, or after 10 s.
    void whenStill(const QString &name, std::function<void()> then) {
        QTimer::singleShot(600, this, [this, name, then] {
            QElapsedTimer waited;
            waited.start();
            auto last = std::make_shared<QRectF>();
            auto lastFrame = std::make_shared<int>(-1);
            auto *poll = new QTimer(this);
            connect(poll, &QTimer::timeout, this, [this, poll, waited, last, lastFrame, name, then] {
                if (!m_window) return;
                QQuickItem *item = findNamed(m_window->contentItem(), name);
                const QRectF now = item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
                const int frame = m_frames.load();
                if (frame == *lastFrame) {
                    m_window->update();
                    if (waited.elapsed() < 10000) return;
                }
                const bool still = !item || (now == *last && !now.isEmpty() && *lastFrame >= 0);
                *last = now;
                *lastFrame = frame;
                m_window->update();
                if (!still && waited.elapsed() < 10000) return;
                poll->stop();
                poll->deleteLater();
                then();
            });
            poll->start(50);
        });
    }

    struct Picture {
        QString spec;
        QPointer<QQuickItem> item;
        int status = -1;  // Image status of its NetworkImage; -1 while not found
    };

    // The pictures of PROBE_PICTURES as they are now.
    QList<Picture> pictures() {
        QList<Picture> out;
        const QStringList specs = qEnvironmentVariable("PROBE_PICTURES").split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (const QString &spec : specs) {
            Picture picture{spec, nullptr, -1};
            QQuickItem *container = m_window ? findNamed(m_window->contentItem(), spec.section(QLatin1Char('/'), 0, 0)) : nullptr;
            QList<QQuickItem *> found;
            collectNamed(container, spec.section(QLatin1Char('/'), 1), found);
            // The one most in view inside the container, the left-most of equals.
            const QRectF area = container ? container->mapRectToScene(QRectF(0, 0, container->width(), container->height()))
                                                 .intersected(QRectF(0, 0, m_window->width(), m_window->height()))
                                          : QRectF();
            qreal best = 0;
            qreal bestLeft = 0;
            for (QQuickItem *item : found) {
                const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).intersected(area);
                const qreal shown = r.width() * r.height();
                if (shown <= 0) continue;
                const bool more = shown > best + 1;
                const bool asMuchFurtherLeft = picture.item && std::abs(shown - best) <= 1 && r.left() < bestLeft;
                if (!picture.item || more || asMuchFurtherLeft) {
                    picture.item = item;
                    best = shown;
                    bestLeft = r.left();
                }
            }
            // The NetworkImage: the item itself or the one named "picture" inside it (a rounded picture draws it
            // through a mask, so it need not be visible itself).
            if (picture.item && picture.item->objectName() != QLatin1String("picture"))
                picture.item = findNamedAnyVisibility(picture.item, QStringLiteral("picture"));
            if (picture.item) picture.status = picture.item->property("status").toInt();
            out.append(picture);
        }
        return out;
    }

    // Whether the NetworkImage's own picture is drawn fully opaque.
    static bool fadedIn(QQuickItem *networkImage) {
        auto *image = networkImage ? networkImage->property("image").value<QQuickItem *>() : nullptr;
        return (image ? image : networkImage) && (image ? image : networkImage)->opacity() >= 0.999;
    }

    // With PROBE_PAGE_TRUE, the pictures wait until the web view's page answers its expression with true.
    void waitForPictures() {
        const QString expression = qEnvironmentVariable("PROBE_PAGE_TRUE");
        if (expression.isEmpty()) return waitForLoadedPictures();
        QElapsedTimer waited;
        waited.start();
        auto *poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [this, poll, waited, expression] {
            // The page marks its title when the expression holds: the view's title is readable from here.
            static const QString mark = QStringLiteral("probe-page-true");
            QQuickItem *web = m_window ? findClass(m_window->contentItem(), "QQuickWebEngineView") : nullptr;
            const bool holds = web && web->property("title").toString() == mark;
            if (!holds && waited.elapsed() < 30000) {
                if (web)
                    QMetaObject::invokeMethod(web, "runJavaScript",
                                              Q_ARG(QString, QStringLiteral("if (%1) document.title = '%2';").arg(expression, mark)));
                return;
            }
            poll->stop();
            poll->deleteLater();
            std::printf("probe-page-true %s\n", holds ? "seen" : "timed-out");
            std::fflush(stdout);
            waitForLoadedPictures();
        });
        poll->start(200);
    }

    void waitForLoadedPictures() {
        QElapsedTimer waited;
        waited.start();
        auto *poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [this, poll, waited] {
            // Loaded, and drawn in full: its fade-in has ended.
            bool ready = true;
            for (const Picture &p : pictures()) ready = ready && p.status == 1 && fadedIn(p.item);
            if (!ready && waited.elapsed() < 30000) return;
            poll->stop();
            poll->deleteLater();
            QTimer::singleShot(0, this, [this] {
                for (const Picture &p : pictures()) {
                    const QRectF r = p.item ? p.item->mapRectToScene(QRectF(0, 0, p.item->width(), p.item->height())) : QRectF();
                    std::printf("picture %s url=%s x=%d y=%d w=%d h=%d status=%d\n", qPrintable(p.spec),
                                p.item ? qPrintable(p.item->property("url").toString()) : "", int(r.x()), int(r.y()),
                                int(r.width()), int(r.height()), p.status);
                }
                std::fflush(stdout);
                const QStringList steps = qEnvironmentVariable("PROBE_IDLE").split(QLatin1Char(','), Qt::SkipEmptyParts);
                if (steps.isEmpty())
                    reportWhenLetGo();
                else
                    idleTour(steps);
            });
        });
        poll->start(50);
    }

    // Takes the first of `steps`, waits for quiet, measures the idle frames and CPU, then goes on with the rest.
    void idleTour(QStringList steps) {
        if (steps.isEmpty() || !m_window) return report();
        const QString step = steps.takeFirst();
        if (step.startsWith(QLatin1String("tab:"))) {
            QQuickItem *root = rootView(m_window);
            QQmlEngine *engine = root ? qmlEngine(root) : nullptr;
            const int typeId = qmlTypeId("Zentaphor", 1, 0, "AppRouter");
            QObject *router = engine && typeId >= 0 ? engine->singletonInstance<QObject *>(typeId) : nullptr;
            if (router) QMetaObject::invokeMethod(router, "selectBranch", Q_ARG(int, step.mid(4).toInt()));
        } else if (step.startsWith(QLatin1String("type:"))) {
            type(step.mid(5));
        }
        const int settle = qEnvironmentVariableIsSet("PROBE_IDLE_SETTLE_MS") ? qEnvironmentVariableIntValue("PROBE_IDLE_SETTLE_MS") : 3000;
        const int span = qEnvironmentVariableIsSet("PROBE_IDLE_MS") ? qEnvironmentVariableIntValue("PROBE_IDLE_MS") : 20000;
        QTimer::singleShot(settle, this, [this, step, steps, span] {
            if (!m_window) return report();
            auto frames = std::make_shared<int>(0);
            const auto counting = connect(m_window, &QQuickWindow::frameSwapped, this, [frames] { ++*frames; });
            const double before = cpuSeconds();
            QTimer::singleShot(span, this, [this, step, steps, span, frames, counting, before] {
                disconnect(counting);
                const double used = cpuSeconds() - before;
                std::printf("probe-idle %s cpu=%.2f frames=%d running=[%s]\n", qPrintable(step), 100.0 * used / (span / 1000.0),
                            *frames, qPrintable(runningAnimations().join(QLatin1Char(' '))));
                std::fflush(stdout);
                idleTour(steps);
            });
        });
    }

    // The animations and repeating timers running now, as "Class@file" (file of the QML that declares them).
    QStringList runningAnimations() const {
        QStringList out;
        QSet<QObject *> seen;
        QList<QObject *> todo;
        if (m_window) todo.append(m_window->contentItem());
        while (!todo.isEmpty()) {
            QObject *o = todo.takeLast();
            if (!o || seen.contains(o)) continue;
            seen.insert(o);
            todo.append(o->children());
            if (auto *item = qobject_cast<QQuickItem *>(o)) {
                const auto items = item->childItems();
                for (QQuickItem *child : items) todo.append(child);
            }
            const bool animation = o->inherits("QQuickAbstractAnimation");
            const bool timer = o->inherits("QQmlTimer") && o->property("repeat").toBool();
            if ((!animation && !timer) || !o->property("running").toBool()) continue;
            const QQmlContext *context = qmlContext(o);
            const QString file = context ? context->baseUrl().fileName() : QStringLiteral("?");
            out.append(QStringLiteral("%1@%2").arg(QString::fromLatin1(o->metaObject()->className()), file));
        }
        out.sort();
        return out;
    }

    static QQuickItem *findNamedAnyVisibility(QQuickItem *item, const QString &name) {
        if (!item) return nullptr;
        if (item->objectName() == name) return item;
        const auto children = item->childItems();
        for (QQuickItem *child : children)
            if (QQuickItem *found = findNamedAnyVisibility(child, name)) return found;
        return nullptr;
    }

    static void collectNamed(QQuickItem *item, const QString &name, QList<QQuickItem *> &found) {
        if (!item || !item->isVisible()) return;
        if (item->objectName() == name && item->width() > 0 && item->height() > 0) found.append(item);
        const auto children = item->childItems();
        for (QQuickItem *child : children) collectNamed(child, name, found);
    }

    // Sends the application's router to PROBE_GO, through the QML singleton the pages use.
    void goToLocation() {
        const QString location = qEnvironmentVariable("PROBE_GO");
        QQuickItem *root = m_window ? rootView(m_window) : nullptr;
        if (location.isEmpty() || !root) return;
        QQmlEngine *engine = qmlEngine(root);
        const int typeId = qmlTypeId("Zentaphor", 1, 0, "AppRouter");
        QObject *router = engine && typeId >= 0 ? engine->singletonInstance<QObject *>(typeId) : nullptr;
        if (!router) {
            std::printf("probe-go failed: no router\n");
            return;
        }
        QVariantMap extra;
        if (qEnvironmentVariableIsSet("PROBE_GO_TITLE"))
            extra.insert(QStringLiteral("title"), qEnvironmentVariable("PROBE_GO_TITLE"));
        // PROBE_GO_EXTRA: a JSON object whose entries join the extra (the player parameter map).
        if (qEnvironmentVariableIsSet("PROBE_GO_EXTRA")) {
            const QVariantMap more =
                QJsonDocument::fromJson(qEnvironmentVariable("PROBE_GO_EXTRA").toUtf8()).object().toVariantMap();
            for (auto it = more.cbegin(); it != more.cend(); ++it) extra.insert(it.key(), it.value());
        }
        QVariant goExtra = extra.isEmpty() ? QVariant() : QVariant(extra);
        if (qEnvironmentVariableIsSet("PROBE_GO_TEXT")) goExtra = qEnvironmentVariable("PROBE_GO_TEXT");
        QMetaObject::invokeMethod(router, "go", Q_ARG(QString, location), Q_ARG(QVariant, goExtra));
        std::printf("probe-go %s\n", qPrintable(location));
        const QString typed = qEnvironmentVariable("PROBE_TYPE");
        if (!typed.isEmpty()) QTimer::singleShot(500, this, [this, typed] { type(typed); });
        if (qEnvironmentVariableIntValue("PROBE_PAGE_LOADED") == 1) watchWebPlayer();
        if (qEnvironmentVariableIntValue("PROBE_VIDEO_FRAME") == 1) watchVideo();
    }

    // Reports the first drawn frame of a playing stream, checked after every frame the window shows.
    void watchVideo() {
        // Frames queued before the disconnect still arrive: the flag keeps the report to one.
        auto since = std::make_shared<QElapsedTimer>();
        since->start();
        auto reported = std::make_shared<bool>(false);
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = connect(m_window, &QQuickWindow::frameSwapped, this, [this, since, reported, connection] {
            if (*reported) return;
            QQuickItem *video = m_window ? findClass(m_window->contentItem(), "MpvVideoItem") : nullptr;
            QObject *controller = video ? video->property("controller").value<QObject *>() : nullptr;
            if (!controller || video->property("framesRendered").toInt() < 1 ||
                controller->property("position").toDouble() <= 0)
                return;
            *reported = true;
            disconnect(*connection);
            std::printf("probe-video-frame ms=%.1f\n", double(since->nsecsElapsed()) / 1e6);
            std::fflush(stdout);
            const int cpuMs = qEnvironmentVariableIntValue("PROBE_CPU_MS");
            if (cpuMs <= 0) return;
            const double before = cpuSeconds();
            auto frames = std::make_shared<int>(0);
            const auto counting = connect(m_window, &QQuickWindow::frameSwapped, this, [frames] { ++*frames; });
            QTimer::singleShot(cpuMs, this, [this, cpuMs, before, frames, counting] {
                disconnect(counting);
                std::printf("probe-cpu ms=%d frames=%d running=[%s] seconds=%.3f\n", cpuMs, *frames,
                            qPrintable(runningAnimations().join(QLatin1Char(' '))), cpuSeconds() - before);
                std::fflush(stdout);
            });
        }, Qt::QueuedConnection);
        m_window->update();
    }

    // User and system CPU time of this process so far.
    static double cpuSeconds() {
        timespec t{};
        ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
    }

    static QQuickItem *findClass(QQuickItem *item, const char *className) {
        if (!item) return nullptr;
        if (item->isVisible() && item->inherits(className)) return item;
        const auto children = item->childItems();
        for (QQuickItem *child : children)
            if (QQuickItem *found = findClass(child, className)) return found;
        return nullptr;
    }

    // Reports once the web player screen has finished its first load (page loaded and its defences run).
    void watchWebPlayer() {
        QElapsedTimer *since = new QElapsedTimer;
        since->start();
        auto *poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [this, poll, since] {
            QQuickItem *screen =
                m_window ? findNamed(m_window->contentItem(), QStringLiteral("videoEmbedPlayerScreen")) : nullptr;
            if (!screen || screen->property("loadStopRuns").toInt() < 1) return;
            poll->stop();
            std::printf("probe-page-loaded ms=%lld\n", static_cast<long long>(since->elapsed()));
            std::fflush(stdout);
            delete since;
        });
        poll->start(5);
    }

    // Types `text` into the search field as a keyboard would.
    void type(const QString &text) {
        QQuickItem *field = m_window ? findNamed(m_window->contentItem(), QStringLiteral("searchField")) : nullptr;
        if (!field) {
            std::printf("probe-type failed: no field\n");
            return;
        }
        field->forceActiveFocus();
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(m_window, &press);
            QCoreApplication::sendEvent(m_window, &release);
        }
        std::printf("probe-type %s\n", qPrintable(text));
    }

    static QQuickItem *findNamed(QQuickItem *item, const QString &name) {
        if (!item) return nullptr;
        if (item->objectName() == name && item->isVisible()) return item;
        const auto children = item->childItems();
        for (QQuickItem *child : children)
            if (QQuickItem *found = findNamed(child, name)) return found;
        return nullptr;
    }

    // The value at the property path `path` ("a.b", read from `object` on); an object when the path ends at one.
    static QVariant valueAt(QObject *object, const QString &path) {
        QVariant value;
        for (const QString &property : path.split(QLatin1Char('.'))) {
            if (!object) return {};
            value = object->property(property.toUtf8().constData());
            object = value.value<QObject *>();
        }
        return value;
    }

    // Whether the property path `path` holds a true value: true, a number other than zero, a text that is not empty
    // or an object; with `pattern`, a text that matches it. An empty path holds.
    static bool holds(QObject *object, const QString &path, const QString &pattern = {}) {
        if (path.isEmpty()) return true;
        const QVariant value = valueAt(object, path);
        if (!pattern.isEmpty()) return QRegularExpression(pattern).match(value.toString()).hasMatch();
        if (value.value<QObject *>()) return true;
        if (value.typeId() == QMetaType::QString) return !value.toString().isEmpty();
        return value.toBool() || value.toDouble() != 0;
    }

    // The names of PROBE_BENEATH whose visible items (with a size) contain the scene point `at`.
    QString beneath(QPointF at) const {
        QStringList out;
        const QStringList names = qEnvironmentVariable("PROBE_BENEATH").split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString &name : names) {
            QList<QQuickItem *> found;
            collectNamed(m_window ? m_window->contentItem() : nullptr, name, found);
            const bool under = std::any_of(found.cbegin(), found.cend(), [at](QQuickItem *item) {
                return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).contains(at);
            });
            if (under) out << name;
        }
        return out.join(QLatin1Char(','));
    }

    // The item a PROBE_TEXTS entry names: NAME, or CONTAINER/NAME (the left-most NAME inside CONTAINER).
    QQuickItem *textItem(const QString &entry) const {
        if (!m_window) return nullptr;
        if (!entry.contains(QLatin1Char('/'))) return findNamed(m_window->contentItem(), entry);
        QQuickItem *container = findNamed(m_window->contentItem(), entry.section(QLatin1Char('/'), 0, 0));
        QList<QQuickItem *> found;
        collectNamed(container, entry.section(QLatin1Char('/'), 1), found);
        QQuickItem *best = nullptr;
        for (QQuickItem *item : found)
            if (!best || item->mapToScene(QPointF()).x() < best->mapToScene(QPointF()).x()) best = item;
        return best;
    }

    static bool isText(QQuickItem *item) {
        return item->inherits("QQuickText") || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
    }

    // The first visible text item under `item` showing `text`.
    static QQuickItem *textShowing(QQuickItem *item, const QString &text) {
        for (QQuickItem *child : item->childItems()) {
            if (!child->isVisible()) continue;
            if (isText(child) && child->property("text").toString() == text) return child;
            if (QQuickItem *found = textShowing(child, text)) return found;
        }
        return nullptr;
    }

    // The text item that draws `item`'s text: `item` itself, or the first visible one under it showing that text.
    static QQuickItem *drawingText(QQuickItem *item) {
        if (!item) return nullptr;
        if (isText(item)) return item;
        const QString text = item->property("text").toString();
        return text.isEmpty() ? nullptr : textShowing(item, text);
    }

    // Whether `item` shows whole: not elided, not transparent, inside the window and every clipping item above it.
    bool shownWhole(QQuickItem *item) const {
        if (!item || !m_window || item->property("truncated").toBool()) return false;
        const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        if (!QRectF(0, 0, m_window->width(), m_window->height()).contains(box)) return false;
        for (QQuickItem *at = item; at; at = at->parentItem()) {
            if (!at->isVisible() || at->opacity() <= 0.01) return false;
            if (at != item && at->clip() && !at->mapRectToScene(QRectF(0, 0, at->width(), at->height())).contains(box))
                return false;
        }
        return true;
    }

    // The names of PROBE_SEEN visible (with a size) now.
    QString seen() const {
        QStringList out;
        const QStringList names = qEnvironmentVariable("PROBE_SEEN").split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString &name : names)
            if (m_window && hasVisible(m_window->contentItem(), name)) out << name;
        return out.join(QLatin1Char(','));
    }

    // Reports once the file PROBE_REPORT_WHEN names exists (the test makes it when what it waits for outside the
    // program has happened), 60 s at most; at once without it.
    void reportWhenLetGo() {
        const QString file = qEnvironmentVariable("PROBE_REPORT_WHEN");
        if (file.isEmpty()) return report();
        QElapsedTimer waited;
        waited.start();
        auto *poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [this, poll, waited, file] {
            const bool there = QFile::exists(file);
            if (!there && waited.elapsed() < 60000) return;
            poll->stop();
            poll->deleteLater();
            std::printf("probe-report-when %s\n", there ? "seen" : "timed-out");
            std::fflush(stdout);
            report();
        });
        poll->start(50);
    }

    void report() {
        if (!m_window) return QCoreApplication::exit(2);
        const QStringList texts = qEnvironmentVariable("PROBE_TEXTS").split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString &name : texts) {
            QQuickItem *item = textItem(name);
            std::printf("text %s=[%s]\n", qPrintable(name), item ? qPrintable(item->property("text").toString()) : "");
            const QRectF box = item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
            std::printf("text-box %s x=%d y=%d w=%d h=%d whole=%d\n", qPrintable(name), int(box.x()), int(box.y()),
                        int(box.width()), int(box.height()), int(shownWhole(item)));
            if (QQuickItem *ink = drawingText(item)) {
                qreal opacity = 1;
                for (QQuickItem *at = ink; at; at = at->parentItem()) opacity *= at->opacity();
                const QRectF inkBox = ink->mapRectToScene(QRectF(0, 0, ink->width(), ink->height()));
                std::printf("text-ink %s colour=%s opacity=%.3f x=%d y=%d w=%d h=%d\n", qPrintable(name),
                            qPrintable(ink->property("color").value<QColor>().name(QColor::HexArgb)), opacity,
                            int(inkBox.x()), int(inkBox.y()), int(inkBox.width()), int(inkBox.height()));
            }
        }
        QQuickItem *root = rootView(m_window);
        const QString screenshot = qEnvironmentVariable("PROBE_SCREENSHOT");
        if (!screenshot.isEmpty()) m_window->grabWindow().save(screenshot);
        const QRect g = m_window->geometry();
        const QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
        if (!screen) screen = QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->availableGeometry() : QRect();
        std::printf("report x=%d y=%d w=%d h=%d minw=%d minh=%d maximised=%d startedMaximised=%d visible=%d "
                    "area=%d,%d,%d,%d root=%s reason=[%s] webengine=%d webenginelib=%d peakKiB=%ld\n",
                    g.x(), g.y(), g.width(), g.height(), m_window->minimumWidth(), m_window->minimumHeight(),
                    int(m_window->windowStates().testFlag(Qt::WindowMaximized)), int(m_startedMaximised),
                    int(m_window->isVisible()), area.x(), area.y(), area.width(), area.height(),
                    root ? qPrintable(root->objectName()) : "none",
                    root ? qPrintable(root->property("reason").toString()) : "", int(webEngineStarted()),
                    int(webEngineLoaded()), peakMemoryKiB());
        std::fflush(stdout);
        // The user drags the window smaller than its minimum.
        m_window->resize(800, 500);
        QTimer::singleShot(300, this, [this] {
            if (m_window) std::printf("after-shrink %d %d\n", m_window->width(), m_window->height());
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
    }

    QPointer<QQuickWindow> m_window;
    std::atomic_int m_frames{0};  // frames the window has swapped since the first one
    bool m_startedMaximised = false;
    bool m_sawFrame = false;
};

void installProbe() {
    g_clock.start();
    qApp->installEventFilter(new Probe(qApp));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
