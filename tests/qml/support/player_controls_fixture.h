#pragma once

#include "core/router/layout_chooser.h"

#include <QObject>
#include <QQuickItem>
#include <QStringList>
#include <QtQml/qqml.h>

#include <memory>

namespace engine {
class Messenger;
}

// The player controls' test set-up: the manual clock, the television answer every new overlay reads, and a
// fake window manager on the host channel that records each call ("isFullScreen", "setFullScreen:true",
// "setAlwaysOnTop:false") and answers from its own full-screen flag.
class PlayerControlsFixture : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList windowCalls READ windowCalls NOTIFY windowCallsChanged)
    Q_PROPERTY(bool fullScreen READ fullScreen WRITE setFullScreen NOTIFY windowCallsChanged)

public:
    explicit PlayerControlsFixture(QObject *parent = nullptr);
    ~PlayerControlsFixture() override;

    Q_INVOKABLE void install(bool television);
    Q_INVOKABLE void uninstall();
    // Moves the manual clock, firing the timers that fall due.
    Q_INVOKABLE void advance(int ms);
    Q_INVOKABLE void clearWindowCalls();
    // Sends `count` auto-repeated presses of `key` to the item's window, as a held key does.
    Q_INVOKABLE void keyRepeat(QQuickItem *item, int key, int count);
    // A press (or a release) of a key QtTest cannot type (the media keys).
    Q_INVOKABLE void sendKey(QQuickItem *item, int key, bool release = false);

    QStringList windowCalls() const { return m_calls; }
    bool fullScreen() const { return m_fullScreen; }
    void setFullScreen(bool on) { m_fullScreen = on; }

signals:
    void windowCallsChanged();

private:
    std::unique_ptr<engine::Messenger> m_messenger;
    LayoutChooser::TelevisionQuery m_savedQuery;
    bool m_installed = false;
    QStringList m_calls;
    bool m_fullScreen = false;
};
