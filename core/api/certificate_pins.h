#pragma once

#include "core/constants/env.h"

#include <QByteArray>
#include <QSslCertificate>
#include <QString>

#include <array>
#include <optional>
#include <vector>

// The certificate each web-service host must present, read from the configuration at every check.
class CertificatePins {
public:
    struct Rule {
        EnvKey hostKey;
        EnvKey fingerprintKey;
        const char *service;  // a label for the log
    };
    // In the order of matching.
    static const std::array<Rule, 6> &rules();

    // Removes every ':' and lower-cases: the form in which pins are compared.
    static QByteArray normaliseFingerprint(const QString &fingerprint);
    // SHA-256 of the certificate's DER encoding, in lower-case hexadecimal.
    static QByteArray fingerprintOf(const QSslCertificate &certificate);

    // The rule whose configured host name equals `host` exactly (the first one), or nullopt.
    static std::optional<Rule> ruleFor(const QString &host);
    // The normalised pin of `host`; nullopt when the host is none of the configured ones or its pin is empty.
    static std::optional<QByteArray> pinFor(const QString &host);
    // Accepts a certificate presented by `host` only when it matches the host's pin; a null one never.
    static bool accepts(const QString &host, const QSslCertificate &certificate);
};

// The certificates that passed their host's pin, kept so that the answers of a kept-alive connection, whose
// chain cannot change, are not hashed again. Each certificate is held, so a presented certificate with the same
// handle is that very object; a changed pin or another host needs the full check again.
class AcceptedCertificates {
public:
    static constexpr std::size_t kMaxKept = 16;

    // As CertificatePins::accepts for `host`, whose normalised pin is `pin`.
    bool accepts(const QString &host, const QByteArray &pin, const QSslCertificate &certificate);

private:
    struct Kept {
        QString host;
        QByteArray pin;
        QSslCertificate certificate;
    };
    std::vector<Kept> m_kept;  // most recent last
};
