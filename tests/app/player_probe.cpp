// Preloaded into the real program (LD_PRELOAD) by player_process_test: opens a native player through the
// router, covers it with another page and uncovers it, then tells whether the uncovered player is alive. It never
// touches App; it finds what it needs by objectName and class name.
// PLAYER_PROBE_ROUTE       the player's location ("/moviebox-player" or "/player").
// PLAYER_PROBE_EXTRA       the player parameter map, as JSON.
// PLAYER_PROBE_COVER       "pushed": once the player plays, a person page is pushed over it and popped again;
//                          "twice": the player is opened twice at once (the first never shows before it is
//                          covered) and the second is popped once it plays; "none": never covered (the
//                          same checks on a page that stayed on top).
// PLAYER_PROBE_SCREENSHOT  a grab of the window once the uncovered player has drawn new frames.
// Prints "player-probe STEP …" lines ("frames opacity=O": new frames came; O is the page's drawn opacity), then "player-probe done" and quits; a step that does not come within its
// deadline prints "player-probe timeout STEP" and quits.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <functional>

#include "probe_pointer.h"

namespace {

QQuickItem *rootView(QQuickWindow *window) {
    for (QQuickItem *item : window->contentItem()->childItems())
        if (item->objectName() == QLatin1String("zentaphorApp")) return item;
    return nullptr;
}

void collect(QQuickItem *item, const std::function<bool(QQuickItem *)> &match, QList<QQuickItem *> &found) {
    if (!item) return;
    if (match(item)) found.append(item);
    for (QQuickItem *child : item->childItems()) collect(child, match, found);
}

QQuickItem *firstNamed(QQuickItem *under, const QString &name) {
    QList<QQuickItem *> found;
    collect(under, [&](QQuickItem *i) { return i->objectName() == name; }, found);
    return found.isEmpty() ? nullptr : found.first();
}

QQuickItem *firstOfClass(QQuickItem *under, const char *className) {
    QList<QQuickItem *> found;
    collect(under, [&](QQuickItem *i) { return i->inherits(className); }, found);
    return found.isEmpty() ? nullptr : found.first();
}

// The opacity the item is drawn with: its own times its ancestors'.
double drawnOpacity(QQuickItem *item) {
    double opacity = 1;
    for (QQuickItem *i = item; i; i = i->parentItem()) opacity *= i->opacity();
    return opacity;
}

void say(const QString &line) {
    std::printf("player-probe %s\n", qPrintable(line));
    std::fflush(stdout);
}

class PlayerProbe : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (fromTheDisplaysPointer(watched, event)) return true;
        if (event->type() == QEvent::Show && !m_window) {
            if (auto *window = qobject_cast<QQuickWindow *>(watched)) {
                m_window = window;
                waitFor(QStringLiteral("root"), 60000, [this] { return rootView(m_window) != nullptr; }, [this] { open(); });
            }
        }
        return false;
    }

private:
    // Polls `ready` every 20 ms; runs `then` once it holds, or reports the step and quits after `ms`.
    void waitFor(const QString &step, int ms, std::function<bool()> ready, std::function<void()> then) {
        auto *poll = new QTimer(this);
        auto *clock = new QElapsedTimer;
        clock->start();
        connect(poll, &QTimer::timeout, this, [=, this] {
            if (!m_window) return;
            const bool done = ready();
            if (!done && clock->elapsed() < ms) return;
            poll->stop();
            poll->deleteLater();
            delete clock;
            if (!done) {
                say(QStringLiteral("timeout ") + step + QLatin1Char(' ') + state());
                QCoreApplication::exit(0);
                return;
            }
            then();
        });
        poll->start(20);
    }

    // What the player shows and does, for a step that timed out.
    QString state() const {
        if (!m_player) return QStringLiteral("(no player)");
        QObject *c = controllerOf(m_player);
        QQuickItem *centre = firstNamed(m_player, QStringLiteral("playerCentreButton"));
        QQuickItem *grabber = m_window->mouseGrabberItem();
        return QStringLiteral("paused=%1 playing=%2 position=%3 frames=%4 centre=%5/%6 grabber=%7 active=%8 busy=%9")
            .arg(c ? c->property("paused").toString() : QStringLiteral("?"),
                 c ? c->property("playing").toString() : QStringLiteral("?"),
                 c ? c->property("position").toString() : QStringLiteral("?"))
            .arg(framesOf(m_player))
            .arg(centre ? int(centre->isVisible()) : -1)
            .arg(centre ? drawnOpacity(centre) : -1)
            .arg(QString::fromLatin1(grabber ? grabber->metaObject()->className() : "none"))
            .arg(int(m_window->isActive()))
            .arg(busyStacks());
    }

    // How many page stacks are in a transition (they take no presses meanwhile).
    int busyStacks() const {
        QList<QQuickItem *> found;
        collect(m_window->contentItem(),
                [](QQuickItem *i) { return i->inherits("QQuickStackView") && i->property("busy").toBool(); }, found);
        return found.size();
    }

    QObject *router() const {
        QQuickItem *root = rootView(m_window);
        QQmlEngine *engine = root ? qmlEngine(root) : nullptr;
        const int typeId = qmlTypeId("Zentaphor", 1, 0, "AppRouter");
        return engine && typeId >= 0 ? engine->singletonInstance<QObject *>(typeId) : nullptr;
    }

    QString screenName() const {
        return qEnvironmentVariable("PLAYER_PROBE_ROUTE") == QLatin1String("/player") ? QStringLiteral("videoPlayerScreen")
                                                                                      : QStringLiteral("movieBoxPlayerScreen");
    }

    QList<QQuickItem *> screens() const {
        QList<QQuickItem *> found;
        const QString name = screenName();
        collect(m_window->contentItem(), [&](QQuickItem *i) { return i->objectName() == name; }, found);
        return found;
    }

    static QObject *controllerOf(QQuickItem *screen) {
        QQuickItem *video = firstOfClass(screen, "MpvVideoItem");
        return video ? video->property("controller").value<QObject *>() : nullptr;
    }
    static int framesOf(QQuickItem *screen) {
        QQuickItem *video = firstOfClass(screen, "MpvVideoItem");
        return video ? video->property("framesRendered").toInt() : -1;
    }
    static bool plays(QQuickItem *screen) {
        QObject *c = screen ? controllerOf(screen) : nullptr;
        return c && c->property("playing").toBool() && c->property("position").toDouble() > 0.5 && framesOf(screen) > 0;
    }

    void push() {
        const QVariantMap extra =
            QJsonDocument::fromJson(qEnvironmentVariable("PLAYER_PROBE_EXTRA").toUtf8()).object().toVariantMap();
        QMetaObject::invokeMethod(router(), "push", Q_ARG(QString, qEnvironmentVariable("PLAYER_PROBE_ROUTE")),
                                  Q_ARG(QVariant, QVariant(extra)));
    }

    void open() {
        if (!router()) {
            say(QStringLiteral("no router"));
            QCoreApplication::exit(0);
            return;
        }
        const bool twice = qEnvironmentVariable("PLAYER_PROBE_COVER") == QLatin1String("twice");
        push();
        if (twice) push();
        waitFor(QStringLiteral("opened"), 30000, [this, twice] { return screens().size() == (twice ? 2 : 1); }, [this, twice] {
            m_player = screens().first();  // the page opened first lies lowest
            if (twice) {
                // The second plays on top; the first has never been shown.
                waitFor(QStringLiteral("playing"), 60000, [this] { return plays(screens().last()); }, [this] {
                    say(QStringLiteral("playing covered=%1 frames=%2").arg(int(!m_player->isVisible())).arg(framesOf(m_player)));
                    QMetaObject::invokeMethod(router(), "pop");
                    waitFor(QStringLiteral("uncovered"), 15000,
                            [this] { return m_player && m_player->isVisible() && screens().size() == 1; },
                            [this] { uncovered(); });
                });
                return;
            }
            waitFor(QStringLiteral("playing"), 60000, [this] { return plays(m_player); }, [this] {
                say(QStringLiteral("playing"));
                if (qEnvironmentVariable("PLAYER_PROBE_COVER") == QLatin1String("none")) return uncovered();
                QMetaObject::invokeMethod(router(), "push", Q_ARG(QString, QStringLiteral("/person/9126")),
                                          Q_ARG(QVariant, QVariant()));
                waitFor(QStringLiteral("covered"), 15000, [this] { return m_player && !m_player->isVisible(); }, [this] {
                    say(QStringLiteral("covered"));
                    QMetaObject::invokeMethod(router(), "pop");
                    waitFor(QStringLiteral("uncovered"), 15000, [this] { return m_player && m_player->isVisible(); },
                            [this] { uncovered(); });
                });
            });
        });
    }

    // The uncovered player: new frames of a moving stream, then its controls answer the pointer and Space.
    void uncovered() {
        say(QStringLiteral("uncovered"));
        QObject *controller = controllerOf(m_player);
        const int frames = framesOf(m_player);
        const double position = controller ? controller->property("position").toDouble() : 0;
        waitFor(QStringLiteral("frames"), 20000, [=, this] {
            return m_player && controllerOf(m_player) && framesOf(m_player) > frames + 5 &&
                   controllerOf(m_player)->property("position").toDouble() > position + 0.5;
        }, [this] {
            say(QStringLiteral("frames opacity=%1").arg(drawnOpacity(m_player), 0, 'f', 2));
            const QString shot = qEnvironmentVariable("PLAYER_PROBE_SCREENSHOT");
            if (!shot.isEmpty()) m_window->grabWindow().save(shot);
            m_window->requestActivate();
            answers();
        });
    }

    // A pointer movement shows the controls, a click on the centre button and then Space each play or pause.
    void answers() {
        const QPointF spot(m_window->width() * 0.3, m_window->height() * 0.35);  // away from bars and buttons
        for (const QPointF &at : {spot, spot + QPointF(30, 20), spot + QPointF(60, 30)}) {
            QMouseEvent move(QEvent::MouseMove, at, m_window->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(m_window, &move);
        }
        waitFor(QStringLiteral("controls shown"), 5000, [this] {
            QQuickItem *bar = firstNamed(m_player, QStringLiteral("playerTopBar"));
            QQuickItem *centre = firstNamed(m_player, QStringLiteral("playerCentreButton"));
            // Clicked once the controls are drawn in full, as a user sees them, and the page that covered the
            // player is gone: a stack in a transition takes no presses.
            return bar && bar->isVisible() && centre && centre->isVisible() && drawnOpacity(centre) > 0.99 &&
                   busyStacks() == 0;
        }, [this] {
            say(QStringLiteral("controls shown"));
            QObject *c = controllerOf(m_player);
            const bool paused = c && c->property("paused").toBool();
            QQuickItem *centre = firstNamed(m_player, QStringLiteral("playerCentreButton"));
            const QPointF at = centre->mapToScene(QPointF(centre->width() / 2, centre->height() / 2));
            for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                QMouseEvent click(type, at, m_window->mapToGlobal(at), Qt::LeftButton,
                                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                QCoreApplication::sendEvent(m_window, &click);
            }
            waitFor(QStringLiteral("pointer toggles"), 5000, [this, paused] {
                QObject *c = controllerOf(m_player);
                return c && c->property("paused").toBool() != paused;
            }, [this, paused] {
                QQuickItem *focus = m_window->activeFocusItem();
                say(QStringLiteral("pointer toggles focus=%1:%2 active=%3")
                        .arg(QString::fromLatin1(focus ? focus->metaObject()->className() : "none"),
                             focus ? focus->objectName() : QString())
                        .arg(int(m_window->isActive())));
                // Keys go to the active window only; without a window manager an activation asked while the
                // window was mapped can be lost on a busy machine, so it is asked again until it holds.
                waitFor(QStringLiteral("window active"), 10000, [this] {
                    if (!m_window->isActive()) m_window->requestActivate();
                    return m_window->isActive();
                }, [this, paused] {
                    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
                    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
                    QCoreApplication::sendEvent(m_window, &press);
                    QCoreApplication::sendEvent(m_window, &release);
                    waitFor(QStringLiteral("space toggles"), 5000, [this, paused] {
                        QObject *c = controllerOf(m_player);
                        return c && c->property("paused").toBool() == paused;
                    }, [] {
                        say(QStringLiteral("space toggles"));
                        say(QStringLiteral("done"));
                        QCoreApplication::exit(0);
                    });
                });
            });
        });
    }

    QPointer<QQuickWindow> m_window;
    QPointer<QQuickItem> m_player;
};

void installProbe() { qApp->installEventFilter(new PlayerProbe(qApp)); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
