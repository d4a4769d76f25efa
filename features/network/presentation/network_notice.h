#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// The connectivity pill's rules: which notice shows, where, and for how long "Back online" stays.
// Feed it the offline flag of each new network state and the current route path; it answers the pill's text,
// visibility and distance from the bottom. Which pages keep the pill off and which sit under the tab bar is
// their route's chrome in the router's table.
class NetworkNotice : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool offline READ offline NOTIFY changed)
    Q_PROPERTY(bool backOnlineShowing READ backOnlineShowing NOTIFY changed)
    Q_PROPERTY(QString routePath READ routePath WRITE setRoutePath NOTIFY changed)
    Q_PROPERTY(bool pillVisible READ pillVisible NOTIFY changed)
    Q_PROPERTY(bool onTabPage READ onTabPage NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(bool timerRunning READ timerRunning NOTIFY changed)

public:
    static constexpr int kBackOnlineMs = 3000;

    explicit NetworkNotice(QObject *parent = nullptr);

    // A new network state. A change from offline to online shows "Back online" and (re)starts its timer; going
    // offline cancels the timer and hides it.
    Q_INVOKABLE void networkStateChanged(bool offline);

    bool offline() const { return m_offline; }
    bool backOnlineShowing() const { return m_backOnline; }
    QString routePath() const { return m_path; }
    void setRoutePath(const QString &path);
    bool pillVisible() const;
    bool onTabPage() const;
    QString text() const;
    bool timerRunning() const { return m_timer.isActive(); }

    // Distance of the pill from the bottom edge; negative when it rests below the edge.
    Q_INVOKABLE double bottomOffset(double bottomInset) const;

    // Ends the back-online period now, as the timer would (tests).
    void fireTimerForTesting();

signals:
    void changed();

private:
    void hideBackOnline();

    bool m_offline = false;
    bool m_backOnline = false;
    QString m_path = QStringLiteral("/");
    QTimer m_timer;
};
