#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class AppTimer;

// Lets a focused text field's caret rest, as desktop toolkits do: after `restMs` on the AppClock without typing
// or moving the caret, `blinking` turns false (the field's cursorVisible follows it, since every blink redraws
// the whole window) and `resting` true (a steady caret is drawn instead) until the next key, caret move or focus.
class CaretRest : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // A TextInput or TextEdit (or a control derived from one).
    Q_PROPERTY(QQuickItem *field READ field WRITE setField NOTIFY fieldChanged)
    Q_PROPERTY(int restMs READ restMs WRITE setRestMs NOTIFY restMsChanged)
    Q_PROPERTY(bool blinking READ blinking NOTIFY stateChanged)
    Q_PROPERTY(bool resting READ resting NOTIFY stateChanged)

public:
    explicit CaretRest(QObject *parent = nullptr);
    ~CaretRest() override;

    QQuickItem *field() const { return m_field; }
    void setField(QQuickItem *field);
    int restMs() const { return m_restMs; }
    void setRestMs(int ms);
    bool blinking() const { return live() && !m_rested; }
    bool resting() const { return live() && m_rested; }

    // Starts the rest time again, the caret blinking meanwhile.
    Q_INVOKABLE void wake();

signals:
    void fieldChanged();
    void restMsChanged();
    void stateChanged();

private:
    bool live() const;
    void update();
    void rest();

    QPointer<QQuickItem> m_field;
    QList<QMetaObject::Connection> m_watch;
    AppTimer *m_timer;
    int m_restMs = 10000;
    bool m_rested = false;
    bool m_lastBlinking = false;
    bool m_lastResting = false;
};
