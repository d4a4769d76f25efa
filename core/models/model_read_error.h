#pragma once

#include <QString>

#include <stdexcept>

// A stored record or service answer that cannot be read: a value of the wrong kind, or a text that is not in the
// expected format. Readers raise it instead of returning a partial model.
class ModelReadError : public std::runtime_error {
public:
    enum class Kind { WrongKind, BadFormat };

    ModelReadError(Kind kind, const QString &message) : std::runtime_error(message.toStdString()), m_kind(kind) {}

    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};
