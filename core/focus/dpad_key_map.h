#pragma once

#include "core/focus/dpad_focus.h"

#include <QList>
#include <QObject>
#include <QtQml/qqml.h>

struct DpadKeyBinding {
    int key;
    DpadFocus::Action action;
};

// Which key means which action: the application's key set is one table, here as data.
class DpadKeySet {
public:
    // up, down, left, right = arrow keys; select = Select, Enter, keypad Enter, Space, game-pad A;
    // back = Escape, Back (also the browser's back key), game-pad B; menu = the context-menu key.
    static DpadKeySet application();

    // The action of a key; keys pressed with modifiers other than the keypad flag mean nothing.
    DpadFocus::Action actionFor(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const;
    // Maps `key` to `action`, replacing what it meant before.
    void bind(int key, DpadFocus::Action action);
    void unbind(int key);
    const QList<DpadKeyBinding> &bindings() const { return m_bindings; }

private:
    QList<DpadKeyBinding> m_bindings;
};

// The key set of a focus root, open to QML so that tests and later code (a game-pad bridge) can change it.
class DpadKeyMap : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit DpadKeyMap(QObject *parent = nullptr);

    const DpadKeySet &keySet() const { return m_keySet; }
    void setKeySet(const DpadKeySet &keySet);

    Q_INVOKABLE DpadFocus::Action actionFor(int key, int modifiers = 0) const;
    Q_INVOKABLE void bind(int key, DpadFocus::Action action);
    Q_INVOKABLE void unbind(int key);
    // Back to the application's key set.
    Q_INVOKABLE void reset();

signals:
    void changed();

private:
    DpadKeySet m_keySet;
};
