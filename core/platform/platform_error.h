#pragma once

#include <QString>

#include <stdexcept>

// A host service failed, refused, or is missing. Carries the channel's error code and message.
class PlatformError : public std::runtime_error {
public:
    explicit PlatformError(const QString &message, const QString &code = QStringLiteral("error"))
        : std::runtime_error(message.toStdString()), m_code(code), m_message(message) {}
    QString code() const { return m_code; }
    QString message() const { return m_message; }

private:
    QString m_code;
    QString m_message;
};
