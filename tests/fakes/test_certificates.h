#pragma once

#include <QByteArray>
#include <QSslCertificate>
#include <QSslKey>
#include <QStringList>

#include <memory>

namespace fakes {

// A server certificate and its private key.
struct IssuedCertificate {
    QSslCertificate certificate;
    QSslKey key;
    QByteArray certificatePem;
    QByteArray keyPem;
};

// A throw-away certificate authority (EC P-256, valid for two days) made in memory when constructed.
class TestCertificateAuthority {
public:
    explicit TestCertificateAuthority(const QString &commonName = QStringLiteral("Zentaphor Test CA"));
    ~TestCertificateAuthority();
    TestCertificateAuthority(const TestCertificateAuthority &) = delete;
    TestCertificateAuthority &operator=(const TestCertificateAuthority &) = delete;

    QSslCertificate certificate() const;
    QByteArray certificatePem() const;

    // A server certificate (serverAuth) for these IP addresses and DNS names, signed by this authority.
    IssuedCertificate issue(const QString &commonName, const QStringList &ipAddresses,
                            const QStringList &dnsNames = {}) const;

    // The pin form of a certificate: SHA-256 of its DER encoding in lower-case hexadecimal.
    static QByteArray fingerprintOf(const QSslCertificate &certificate);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace fakes
