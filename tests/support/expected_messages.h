#pragma once
// Takes the log lines a test provokes on purpose: while an ExpectedMessages lives, a message that contains its
// text is kept, not printed, and the test checks that it came; every other message goes on as before.

#include <QMessageLogContext>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace testsupport {

class ExpectedMessages {
public:
    explicit ExpectedMessages(QString text) : m_text(std::move(text)) {
        m_outer = s_current;
        s_current = this;
        m_previous = qInstallMessageHandler(&ExpectedMessages::handle);
    }
    ~ExpectedMessages() {
        qInstallMessageHandler(m_previous);
        s_current = m_outer;
    }
    ExpectedMessages(const ExpectedMessages &) = delete;
    ExpectedMessages &operator=(const ExpectedMessages &) = delete;

    // The expected messages that came, in order.
    const QStringList &taken() const { return m_taken; }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message) {
        ExpectedMessages *self = s_current;
        if (!self) return;
        if (message.contains(self->m_text)) {
            self->m_taken.append(message);
            return;
        }
        if (self->m_previous) self->m_previous(type, context, message);
    }

    static inline ExpectedMessages *s_current = nullptr;
    QString m_text;
    QStringList m_taken;
    QtMessageHandler m_previous = nullptr;
    ExpectedMessages *m_outer = nullptr;
};

}  // namespace testsupport
