#pragma once

#include "engine/value.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <chrono>
#include <exception>
#include <functional>
#include <optional>
#include <string>

// Milliseconds since the Unix epoch; injectable so tests can move time without sleeping.
using ApiClock = std::function<qint64()>;
ApiClock systemApiClock();

// HTTP header fields in their order; names compare without regard to case.
class HttpHeaders {
public:
    using Field = QPair<QByteArray, QByteArray>;

    HttpHeaders() = default;
    HttpHeaders(std::initializer_list<Field> fields);
    explicit HttpHeaders(const QList<Field> &fields) : m_fields(fields) {}

    bool contains(const QByteArray &name) const;
    // The first value of the field, or an empty array when absent.
    QByteArray value(const QByteArray &name) const;
    // Replaces every field of that name by one field (appended when absent).
    void set(const QByteArray &name, const QByteArray &value);
    void remove(const QByteArray &name);
    const QList<Field> &fields() const { return m_fields; }
    bool isEmpty() const { return m_fields.isEmpty(); }

    bool operator==(const HttpHeaders &other) const { return m_fields == other.m_fields; }

private:
    QList<Field> m_fields;
};

// An answer of a web service: its status and its body decoded from JSON (text when it is not JSON, null when
// empty). Answers served from the response cache carry status 304 and the stored body.
struct ApiResponse {
    int statusCode = 0;
    engine::Value data;
    QByteArray body;  // the body as received (or as stored)
    HttpHeaders headers;
    QUrl url;
    bool fromCache = false;

    // Decodes a body: JSON into maps and lists, other text as text, nothing as null.
    static engine::Value decodeBody(const QByteArray &body);
};

// A failed request. A `BadResponse` carries the answer (status and decoded body); every other kind says what
// failed without one. The message never holds addresses, header values or configuration values.
class ApiError : public std::exception {
public:
    enum class Kind {
        BadResponse,        // an answer with a status outside 200..299
        ConnectionTimeout,  // the connection (TCP and TLS) was not ready in time
        SendTimeout,        // the request could not be sent in time
        ReceiveTimeout,     // the answer stopped arriving for longer than allowed
        BadCertificate,     // unencrypted address, unknown host, missing or wrong pin, failed TLS validation
        ConnectionError,    // refused, closed, unreachable, no host in the address
        Cancelled,          // cancelled by the caller or by the client going away
        Unknown,
    };

    ApiError(Kind kind, QString message, std::optional<ApiResponse> response = std::nullopt);

    Kind kind() const { return m_kind; }
    const QString &message() const { return m_message; }
    const std::optional<ApiResponse> &response() const { return m_response; }
    // The answer's status, or 0 when the request failed without an answer.
    int statusCode() const { return m_response ? m_response->statusCode : 0; }
    bool isTimeout() const;
    const char *what() const noexcept override { return m_what.c_str(); }

    static const char *kindName(Kind kind);

private:
    Kind m_kind;
    QString m_message;
    std::optional<ApiResponse> m_response;
    std::string m_what;
};

// Time-outs of one request; an unset one takes the client's (connect and receive 15 s, send covered by receive).
struct ApiTimeouts {
    std::optional<std::chrono::milliseconds> connect;
    std::optional<std::chrono::milliseconds> send;
    std::optional<std::chrono::milliseconds> receive;
};

// One line for the log about a failure: an ApiError's kind and status (never its address), another exception's
// message, or "unknown error".
QString describeFailure(std::exception_ptr error);
