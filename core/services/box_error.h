#pragma once

#include <QString>

#include <stdexcept>

// A box could not be opened, read, written, compacted or closed. The message names the box.
class BoxError : public std::runtime_error {
public:
    explicit BoxError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};
