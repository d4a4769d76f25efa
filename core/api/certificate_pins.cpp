/*
 * Checks server certificates against per-host pins read from the configuration. ruleFor maps a
 * host to the first rule whose configured host equals it, and pinFor reads and normalises that
 * rule's fingerprint. accepts compares that pin with the SHA-256 of the certificate's DER
 * encoding. AcceptedCertificates remembers up to 16 certificates that passed, matched by handle,
 * host and pin, so repeated checks skip the hashing.
 */
#include "core/api/certificate_pins.h"

#include "core/constants/env.h"

#include <QCryptographicHash>

const std::array<CertificatePins::Rule, 6> &CertificatePins::rules() {
    static const std::array<Rule, 6> table{{
        {EnvKey::TmdbHost, EnvKey::TmdbFingerprint, "movie database"},
        {EnvKey::BackendHost, EnvKey::ServerFingerprint, "backend"},
        {EnvKey::ZumriHost, EnvKey::ZumriFingerprint, "stream backend"},
        {EnvKey::MovieHost, EnvKey::MovieboxFingerprint, "MovieBox source"},
        {EnvKey::SubtitleHost, EnvKey::SubtitleFingerprint, "subtitles"},
        {EnvKey::SportsHost, EnvKey::SportsFingerprint, "live sports"},
    }};
    return table;
}

// Example: "AB:cd:01" becomes "abcd01", the same form as the lower-case hex from fingerprintOf.
QByteArray CertificatePins::normaliseFingerprint(const QString &fingerprint) {
    QString s = fingerprint;
    s.remove(QLatin1Char(':'));
    return s.toLower().toLatin1();
}

QByteArray CertificatePins::fingerprintOf(const QSslCertificate &certificate) {
    return QCryptographicHash::hash(certificate.toDer(), QCryptographicHash::Sha256).toHex();
}

std::optional<CertificatePins::Rule> CertificatePins::ruleFor(const QString &host) {
    // Without this, an empty host could match a rule whose configured host is also empty.
    if (host.isEmpty()) return std::nullopt;
    for (const Rule &rule : rules())
        if (Env::get(rule.hostKey) == host) return rule;
    return std::nullopt;
}

std::optional<QByteArray> CertificatePins::pinFor(const QString &host) {
    const auto rule = ruleFor(host);
    if (!rule) return std::nullopt;
    const QByteArray pin = normaliseFingerprint(Env::get(rule->fingerprintKey));
    // An empty configured pin yields nullopt, which makes accepts reject every certificate from
    // that host.
    if (pin.isEmpty()) return std::nullopt;
    return pin;
}

bool CertificatePins::accepts(const QString &host, const QSslCertificate &certificate) {
    if (certificate.isNull()) return false;
    const auto pin = pinFor(host);
    return pin && *pin == fingerprintOf(certificate);
}

bool AcceptedCertificates::accepts(const QString &host, const QByteArray &pin, const QSslCertificate &certificate) {
    if (certificate.isNull() || pin.isEmpty()) return false;
    const Qt::HANDLE handle = certificate.handle();
    // The fast path matches only the same held certificate object for the same host and pin; a
    // null handle always takes the full hash and is never kept.
    if (handle) {
        for (const Kept &kept : m_kept)
            if (kept.certificate.handle() == handle && kept.host == host && kept.pin == pin) return true;
    }
    if (CertificatePins::fingerprintOf(certificate) != pin) return false;
    if (handle) {
        // Once 16 are held, the oldest kept certificate at the front is dropped before the new one
        // is appended.
        if (m_kept.size() >= kMaxKept) m_kept.erase(m_kept.begin());
        m_kept.push_back({host, pin, certificate});
    }
    return true;
}
