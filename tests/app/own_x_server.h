// An X server of a test's own (Xvfb on a free display number, no TCP), which the test may end while the program
// draws on it, as a desktop session's end ends its X server.
#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QString>

class OwnXServer {
public:
    OwnXServer() = default;
    ~OwnXServer() { stop(); }
    OwnXServer(const OwnXServer &) = delete;
    OwnXServer &operator=(const OwnXServer &) = delete;

    // Starts it and waits until it accepts connections; false (with its output in `log`) when it did not.
    bool start(QString *log = nullptr) {
        stop();
        m_display.clear();
        m_server.setProcessChannelMode(QProcess::SeparateChannels);
        // The server writes its display number to standard output once it accepts connections.
        m_server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                                QStringLiteral("0"), QStringLiteral("1280x800x24"),
                                                QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                                QStringLiteral("-noreset")});
        QByteArray out;
        const QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired() && m_server.state() != QProcess::NotRunning && !out.contains('\n')) {
            m_server.waitForReadyRead(100);
            out += m_server.readAllStandardOutput();
        }
        const QString number = QString::fromLatin1(out).trimmed();
        if (!out.contains('\n') || number.isEmpty()) {
            if (log) *log = QString::fromLocal8Bit(out + m_server.readAllStandardError());
            stop();
            return false;
        }
        m_display = QLatin1Char(':') + number;
        return true;
    }

    // ":N" while it runs.
    QString display() const { return m_display; }
    qint64 pid() const { return m_server.processId(); }

    void stop() {
        if (m_server.state() == QProcess::NotRunning) return;
        m_server.terminate();
        if (!m_server.waitForFinished(5000)) m_server.kill();
        m_server.waitForFinished();
    }

private:
    QProcess m_server;
    QString m_display;
};
