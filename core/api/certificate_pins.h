#pragma once

#include <QByteArray>
#include <QSslCertificate>
#include <QString>

#include <array>
#include <optional>

// The certificate each web-service host must present, read from the configuration at every check.
class CertificatePins {
public:
    struct Rule {
        const char *hostKey;
        const char *fingerprintKey;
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
