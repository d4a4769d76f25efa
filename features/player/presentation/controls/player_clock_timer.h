#pragma once

#include <QObject>
#include <QtQml/qqml.h>

class AppTimer;

// A QML timer on the AppClock, so that tests drive the controls' timers with the manual clock.
class PlayerClockTimer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int interval READ interval WRITE setInterval NOTIFY intervalChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)

public:
    explicit PlayerClockTimer(QObject *parent = nullptr);
    ~PlayerClockTimer() override;

    int interval() const { return m_interval; }
    void setInterval(int interval);
    bool running() const;

    Q_INVOKABLE void restart();
    Q_INVOKABLE void stop();

signals:
    void intervalChanged();
    void runningChanged();
    void triggered();

private:
    AppTimer *m_timer;
    int m_interval = 1000;
};
