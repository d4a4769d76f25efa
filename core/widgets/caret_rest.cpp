/*
 * Turns a text field's activity into two states. The caret is blinking until restMs passes on a
 * single-shot AppTimer with no typing, caret move, focus change or visibility change; after that
 * it is resting. Each of those events calls wake(), which restarts the timer, and the timeout
 * calls rest(). update() emits stateChanged only when either state actually differs from the last
 * one emitted.
 */
#include "core/widgets/caret_rest.h"

#include "core/time/app_clock.h"

#include <QMetaMethod>

CaretRest::CaretRest(QObject *parent) : QObject(parent), m_timer(new AppTimer(this)) {
    m_timer->setSingleShot(true);
    connect(m_timer, &AppTimer::timeout, this, &CaretRest::rest);
}

CaretRest::~CaretRest() = default;

void CaretRest::setField(QQuickItem *field) {
    if (m_field == field) return;
    // Drops the previous field's connections so its events no longer restart the timer.
    for (const auto &c : std::as_const(m_watch)) disconnect(c);
    m_watch.clear();
    m_field = field;
    if (field) {
        m_watch << connect(field, &QQuickItem::activeFocusChanged, this, &CaretRest::wake)
                << connect(field, &QQuickItem::visibleChanged, this, &CaretRest::wake)
                << connect(field, &QObject::destroyed, this, &CaretRest::wake);
        // Typing and caret moves, by name: TextInput and TextEdit declare them alike.
        const QMetaObject *meta = field->metaObject();
        // The connect by meta-method needs wake as a QMetaMethod, which is found by its signature
        // because wake is Q_INVOKABLE.
        const QMetaMethod wakeSlot = metaObject()->method(metaObject()->indexOfMethod("wake()"));
        for (const char *name : {"cursorPositionChanged()", "textChanged()"}) {
            const int index = meta->indexOfSignal(name);
            // A field lacking either signal is simply not watched for it.
            if (index >= 0) m_watch << connect(field, meta->method(index), this, wakeSlot);
        }
    }
    emit fieldChanged();
    wake();
}

void CaretRest::setRestMs(int ms) {
    if (m_restMs == ms) return;
    m_restMs = ms;
    emit restMsChanged();
    wake();
}

bool CaretRest::live() const { return m_field && m_field->hasActiveFocus() && m_field->isVisible(); }

void CaretRest::wake() {
    m_rested = false;
    if (live())
        m_timer->start(m_restMs);
    else
        m_timer->stop();
    update();
}

void CaretRest::rest() {
    // Checks live() again, so a field that lost focus or was hidden while the timer ran does not
    // rest.
    m_rested = live();
    update();
}

void CaretRest::update() {
    const bool isBlinking = blinking();
    const bool isResting = resting();
    if (isBlinking == m_lastBlinking && isResting == m_lastResting) return;
    m_lastBlinking = isBlinking;
    m_lastResting = isResting;
    emit stateChanged();
}
