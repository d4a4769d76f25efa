/*
 * Builds an in-memory EC P-256 certificate authority with OpenSSL and issues server certificates
 * signed by it, handing them back both as PEM bytes and as Qt certificate and key objects. The
 * anonymous helpers make a key, make an unsigned certificate with a serial, a validity window and
 * a CN, attach X509v3 extensions, and write PEM. The constructor and issue() build on them in a
 * fixed order: set the issuer, add extensions, sign, then encode. Every step passed to check()
 * throws std::runtime_error on failure, so a test stops at once instead of carrying a broken
 * certificate.
 */
#include "test_certificates.h"

#include <QCryptographicHash>

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <stdexcept>

namespace fakes {

namespace {

// Deleters so unique_ptr releases OpenSSL keys and certificates with OpenSSL's own free functions
// rather than delete.
struct KeyFree {
    void operator()(EVP_PKEY *k) const { EVP_PKEY_free(k); }
};
struct CertFree {
    void operator()(X509 *x) const { X509_free(x); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;
using CertPtr = std::unique_ptr<X509, CertFree>;

// Turns a failed OpenSSL step into an exception whose message names that step, e.g. "test
// certificate: extension".
void check(bool ok, const char *what) {
    if (!ok) throw std::runtime_error(std::string("test certificate: ") + what);
}

KeyPtr newKey() {
    KeyPtr key(EVP_EC_gen("P-256"));
    check(key != nullptr, "key generation");
    return key;
}

// The extension value uses OpenSSL's config-string syntax, with no config database behind it. The
// context names the issuer and subject so values such as "hash" and "keyid:always" can read their
// keys. X509_add_ext copies the extension and -1 appends it, so the local copy is freed right
// after.
void addExtension(X509 *cert, X509 *issuer, int nid, const QByteArray &value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION *ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.constData());
    check(ext != nullptr, "extension");
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

CertPtr newCertificate(EVP_PKEY *key, const QString &commonName) {
    CertPtr cert(X509_new());
    check(cert != nullptr, "certificate");
    // Version value 2 means X.509 v3, which the extensions added later require.
    X509_set_version(cert.get(), 2);
    BIGNUM *serial = BN_new();
    // A 64-bit random serial, so two certificates made in the same run are unlikely to share one.
    BN_rand(serial, 64, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY);
    BN_to_ASN1_INTEGER(serial, X509_get_serialNumber(cert.get()));
    BN_free(serial);
    // notBefore is one hour back, so small clock differences do not make the certificate not yet
    // valid. notAfter is 2*24*3600 = 172800 seconds ahead.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 2 * 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    const QByteArray cn = commonName.toUtf8();
    // Length -1 means the CN is read up to its terminating NUL. The certificate returned has no
    // issuer and no signature, so callers must add both.
    X509_NAME_add_entry_by_txt(X509_get_subject_name(cert.get()), "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char *>(cn.constData()), -1, -1, 0);
    return cert;
}

// BIO_get_mem_data only points into the BIO's buffer, so the bytes are copied into the QByteArray
// before the BIO is freed.
QByteArray pemOf(X509 *cert) {
    BIO *bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert);
    char *data = nullptr;
    const long len = BIO_get_mem_data(bio, &data);
    QByteArray out(data, int(len));
    BIO_free(bio);
    return out;
}

QByteArray pemOf(EVP_PKEY *key) {
    BIO *bio = BIO_new(BIO_s_mem());
    // Written without a cipher or password, so Qt can read the key back with no passphrase.
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    char *data = nullptr;
    const long len = BIO_get_mem_data(bio, &data);
    QByteArray out(data, int(len));
    BIO_free(bio);
    return out;
}

}  // namespace

// Owns the authority's key and self-signed certificate for its whole lifetime. pem caches the
// encoded certificate, so certificate() and certificatePem() need no OpenSSL call.
struct TestCertificateAuthority::Impl {
    KeyPtr key;
    CertPtr cert;
    QByteArray pem;
};

TestCertificateAuthority::TestCertificateAuthority(const QString &commonName) : d(std::make_unique<Impl>()) {
    d->key = newKey();
    d->cert = newCertificate(d->key.get(), commonName);
    // Self-signed: the issuer name is set to the subject name, and the certificate is passed as
    // its own issuer when the extensions are added.
    X509_set_issuer_name(d->cert.get(), X509_get_subject_name(d->cert.get()));
    addExtension(d->cert.get(), d->cert.get(), NID_basic_constraints, "critical,CA:TRUE");
    addExtension(d->cert.get(), d->cert.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    addExtension(d->cert.get(), d->cert.get(), NID_subject_key_identifier, "hash");
    // Signing comes after every field and extension, because anything added later would not be
    // covered by the signature.
    check(X509_sign(d->cert.get(), d->key.get(), EVP_sha256()) > 0, "CA signature");
    d->pem = pemOf(d->cert.get());
}

TestCertificateAuthority::~TestCertificateAuthority() = default;

// Parses the cached PEM on each call, so every call returns a new QSslCertificate.
QSslCertificate TestCertificateAuthority::certificate() const { return QSslCertificate(d->pem, QSsl::Pem); }

QByteArray TestCertificateAuthority::certificatePem() const { return d->pem; }

IssuedCertificate TestCertificateAuthority::issue(const QString &commonName, const QStringList &ipAddresses,
                                                  const QStringList &dnsNames) const {
    // Each call makes a new key pair, while the signature below uses the authority's key.
    KeyPtr key = newKey();
    CertPtr cert = newCertificate(key.get(), commonName);
    X509_set_issuer_name(cert.get(), X509_get_subject_name(d->cert.get()));
    QStringList names;
    for (const QString &ip : ipAddresses) names << QStringLiteral("IP:") + ip;
    for (const QString &dns : dnsNames) names << QStringLiteral("DNS:") + dns;
    addExtension(cert.get(), d->cert.get(), NID_basic_constraints, "CA:FALSE");
    addExtension(cert.get(), d->cert.get(), NID_key_usage, "critical,digitalSignature");
    addExtension(cert.get(), d->cert.get(), NID_ext_key_usage, "serverAuth");
    addExtension(cert.get(), d->cert.get(), NID_authority_key_identifier, "keyid:always");
    if (!names.isEmpty()) addExtension(cert.get(), d->cert.get(), NID_subject_alt_name, names.join(u',').toUtf8());
    check(X509_sign(cert.get(), d->key.get(), EVP_sha256()) > 0, "server signature");

    IssuedCertificate out;
    out.certificatePem = pemOf(cert.get());
    out.keyPem = pemOf(key.get());
    // Reading the PEM back through Qt checks that Qt accepts what OpenSSL wrote. A null
    // certificate or key throws.
    out.certificate = QSslCertificate(out.certificatePem, QSsl::Pem);
    out.key = QSslKey(out.keyPem, QSsl::Ec, QSsl::Pem, QSsl::PrivateKey);
    check(!out.certificate.isNull() && !out.key.isNull(), "PEM round trip");
    return out;
}

// Hashes the DER bytes, so the same certificate gives the same 64-character hex string however it
// was loaded.
QByteArray TestCertificateAuthority::fingerprintOf(const QSslCertificate &certificate) {
    return QCryptographicHash::hash(certificate.toDer(), QCryptographicHash::Sha256).toHex();
}

}  // namespace fakes
