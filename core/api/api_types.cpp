/*
 * Implements the shared client types: the system clock, an ordered header list matched without
 * regard to case, decoding of answer bodies, the names of error kinds and a one-line failure
 * summary for logs.
 */
#include "core/api/api_types.h"

#include <QDateTime>

ApiClock systemApiClock() {
    return [] { return QDateTime::currentMSecsSinceEpoch(); };
}

HttpHeaders::HttpHeaders(std::initializer_list<Field> fields) : m_fields(fields) {}

bool HttpHeaders::contains(const QByteArray &name) const {
    // A linear scan in field order; the first match wins, matching value().
    for (const auto &f : m_fields)
        if (f.first.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QByteArray HttpHeaders::value(const QByteArray &name) const {
    for (const auto &f : m_fields)
        if (f.first.compare(name, Qt::CaseInsensitive) == 0) return f.second;
    return {};
}

void HttpHeaders::set(const QByteArray &name, const QByteArray &value) {
    // Removing first drops every case variant, so the field ends up once, at the end: with
    // "Accept: x" and "accept: y", set("ACCEPT", z) leaves only "ACCEPT: z" as the last field.
    remove(name);
    m_fields.append({name, value});
}

void HttpHeaders::remove(const QByteArray &name) {
    m_fields.removeIf([&](const Field &f) { return f.first.compare(name, Qt::CaseInsensitive) == 0; });
}

engine::Value ApiResponse::decodeBody(const QByteArray &body) {
    // A body of only whitespace decodes to null, not to text.
    if (body.trimmed().isEmpty()) return {};
    bool ok = false;
    engine::Value v = engine::Value::fromJsonText(body, &ok);
    if (ok) return v;
    // A body that is not valid JSON comes back as its UTF-8 text.
    return QString::fromUtf8(body);
}

ApiError::ApiError(Kind kind, QString message, std::optional<ApiResponse> response)
    : m_kind(kind), m_message(std::move(message)), m_response(std::move(response)) {
    // Built once, so the pointer what() returns stays valid for the error's whole life.
    m_what = std::string(kindName(kind)) + ": " + m_message.toStdString();
}

bool ApiError::isTimeout() const {
    return m_kind == Kind::ConnectionTimeout || m_kind == Kind::SendTimeout || m_kind == Kind::ReceiveTimeout;
}

const char *ApiError::kindName(Kind kind) {
    switch (kind) {
    case Kind::BadResponse: return "bad response";
    case Kind::ConnectionTimeout: return "connection time-out";
    case Kind::SendTimeout: return "send time-out";
    case Kind::ReceiveTimeout: return "receive time-out";
    case Kind::BadCertificate: return "bad certificate";
    case Kind::ConnectionError: return "connection error";
    case Kind::Cancelled: return "cancelled";
    // Unknown falls through to the shared return, so every kind yields a name.
    case Kind::Unknown: break;
    }
    return "unknown";
}

QString describeFailure(std::exception_ptr error) {
    try {
        // Rethrowing lets the catch clauses pick the summary by the exception's type.
        std::rethrow_exception(error);
    } catch (const ApiError &e) {
        // Only the kind and status are used: a 404 answer gives "bad response status 404", a
        // time-out "receive time-out status 0".
        return QString::fromLatin1(ApiError::kindName(e.kind())) + QStringLiteral(" status ") +
               QString::number(e.statusCode());
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}
