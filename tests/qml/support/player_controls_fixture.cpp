#include "player_controls_fixture.h"

#include "core/platform/engine_host.h"
#include "core/platform/window_manager_client.h"
#include "core/time/app_clock.h"
#include "engine/channels.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickWindow>

PlayerControlsFixture::PlayerControlsFixture(QObject *parent) : QObject(parent) {}

PlayerControlsFixture::~PlayerControlsFixture() { uninstall(); }

void PlayerControlsFixture::install(bool television) {
    uninstall();
    AppClock::useManualClock(1'700'000'000'000);
    m_savedQuery = LayoutChooser::setTelevisionQuery([television] { return television; });
    m_messenger = std::make_unique<engine::Messenger>();
    m_messenger->setMethodHandler(
        QString::fromLatin1(WindowManagerClient::kChannel),
        [this](const engine::MethodCall &call, engine::MethodResultPtr result) {
            if (call.method == QLatin1String("isFullScreen")) {
                m_calls.append(call.method);
                result->success(m_fullScreen);
            } else if (call.method == QLatin1String("setFullScreen")) {
                m_fullScreen = call.arguments["isFullScreen"].toBool();
                m_calls.append(QStringLiteral("setFullScreen:%1").arg(m_fullScreen ? "true" : "false"));
                result->success();
            } else if (call.method == QLatin1String("setAlwaysOnTop")) {
                m_calls.append(QStringLiteral("setAlwaysOnTop:%1")
                                   .arg(call.arguments["isAlwaysOnTop"].toBool() ? "true" : "false"));
                result->success();
            } else {
                m_calls.append(call.method);
                result->notImplemented();
            }
            emit windowCallsChanged();
        });
    EngineHost::setMessengerForTesting(m_messenger.get());
    m_installed = true;
    clearWindowCalls();
}

void PlayerControlsFixture::uninstall() {
    if (!m_installed) return;
    m_installed = false;
    EngineHost::setMessengerForTesting(nullptr);
    m_messenger.reset();
    LayoutChooser::setTelevisionQuery(m_savedQuery);
    AppClock::useSystemClock();
}

void PlayerControlsFixture::advance(int ms) { AppClock::advance(ms); }

void PlayerControlsFixture::clearWindowCalls() {
    m_calls.clear();
    m_fullScreen = false;
    emit windowCallsChanged();
}

void PlayerControlsFixture::keyRepeat(QQuickItem *item, int key, int count) {
    if (!item || !item->window()) return;
    for (int i = 0; i < count; ++i) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(item->window(), &press);
    }
}

void PlayerControlsFixture::sendKey(QQuickItem *item, int key, bool release) {
    if (!item || !item->window()) return;
    QKeyEvent event(release ? QEvent::KeyRelease : QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(item->window(), &event);
}
