/*
 * Starts one FakeServer per service on its own loopback address, each with a certificate from a
 * shared test authority, and installs default routes. envText turns the servers' origins, hosts
 * and fingerprints into KEY=value lines with overrides applied last, and writeEnvFile saves them
 * as .env. The backend gets a gate that checks an HMAC-SHA256 signature over the request path and
 * X-Timestamp. While signatures are required, it answers unsigned or wrongly signed requests with
 * 401.
 */
#include "fake_services.h"

#include <QDir>
#include <QFile>

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <stdexcept>

namespace fakes {

namespace {

// The env keys name the variables envText fills with this server's URL, host and fingerprint.
// basePath is appended to the origin for the URL key.
struct ServiceInfo {
    const char *name;
    const char *ip;
    const char *hostKey;
    const char *fingerprintKey;
    const char *urlKey;
    const char *basePath;
};

// server(), envKeyOfHost and envKeyOfFingerprint index this array and m_servers by the FakeService
// value, so the row order decides which enum value names which server.
constexpr std::array<ServiceInfo, 6> kServices{{
    {"movie database", "127.0.0.2", "TMDB_HOST", "TMDB_FINGERPRINT", "TMDB_BASE_URL", "/3"},
    {"backend", "127.0.0.3", "BACKEND_HOST", "SERVER_FINGERPRINT", "BACKEND_URL", ""},
    {"stream backend", "127.0.0.4", "ZUMRI_HOST", "ZUMRI_FINGERPRINT", "ZUMRI_URL", ""},
    {"MovieBox source", "127.0.0.5", "MOVIE_HOST", "MOVIEBOX_FINGERPRINT", "MOVIE_URL", ""},
    {"subtitles", "127.0.0.6", "SUBTITLE_HOST", "SUBTITLE_FINGERPRINT", "SUBTITLE_URL", ""},
    {"live sports", "127.0.0.7", "SPORTS_HOST", "SPORTS_FINGERPRINT", "SPORTS_BASE_URL", ""},
}};

}  // namespace

// Signs the bytes "path:timestamp" with the key and returns lowercase hex, 64 characters for
// SHA-256. Example: path "/v1/items" with timestamp "1700" signs "/v1/items:1700".
QByteArray backendSignature(const QByteArray &key, const QByteArray &path, const QByteArray &timestamp) {
    const QByteArray message = path + ':' + timestamp;
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    HMAC(EVP_sha256(), key.constData(), int(key.size()), reinterpret_cast<const unsigned char *>(message.constData()),
         size_t(message.size()), out, &len);
    return QByteArray(reinterpret_cast<const char *>(out), int(len)).toHex();
}

// The servers start in the constructor, so a failed listen throws from here. Each certificate
// names the service's IP, so address checks against it pass.
FakeServices::FakeServices() : m_ca(std::make_unique<TestCertificateAuthority>()) {
    for (std::size_t i = 0; i < kServices.size(); ++i) {
        const auto &s = kServices[i];
        const QString ip = QString::fromLatin1(s.ip);
        m_servers[i] = std::make_unique<FakeServer>(QString::fromLatin1(s.name), QHostAddress(ip),
                                                    m_ca->issue(QString::fromLatin1(s.name), {ip}));
        m_servers[i]->start();
    }
    installDefaults();
}

FakeServices::~FakeServices() = default;

FakeServer &FakeServices::server(FakeService service) { return *m_servers[std::size_t(service)]; }

QList<QSslCertificate> FakeServices::caCertificates() const { return {m_ca->certificate()}; }

QString FakeServices::envKeyOfHost(FakeService service) {
    return QString::fromLatin1(kServices[std::size_t(service)].hostKey);
}

QString FakeServices::envKeyOfFingerprint(FakeService service) {
    return QString::fromLatin1(kServices[std::size_t(service)].fingerprintKey);
}

// URL keys go first, then the image base URL, then host and fingerprint pairs, then the two keys.
// An override without a value deletes the key, one with a value replaces it in place, and an
// unknown key is appended. Only the first entry of a key is touched.
QString FakeServices::envText(const EnvOverrides &overrides) {
    QList<QPair<QString, QString>> keys;
    for (std::size_t i = 0; i < kServices.size(); ++i) {
        const auto &s = kServices[i];
        keys.append({QString::fromLatin1(s.urlKey), m_servers[i]->origin() + QString::fromLatin1(s.basePath)});
    }
    keys.append({QStringLiteral("TMDB_IMAGE_BASE_URL"), movieDatabase().origin() + QStringLiteral("/t/p/")});
    for (std::size_t i = 0; i < kServices.size(); ++i) {
        const auto &s = kServices[i];
        keys.append({QString::fromLatin1(s.hostKey), m_servers[i]->host()});
        keys.append({QString::fromLatin1(s.fingerprintKey), QString::fromLatin1(m_servers[i]->fingerprint())});
    }
    keys.append({QStringLiteral("BACKEND_SECRET_KEY"), m_signingKey});
    keys.append({QStringLiteral("HIVE_KEY"), QStringLiteral("zentaphor_test_hive_key")});

    for (const auto &[key, value] : overrides) {
        const auto it = std::find_if(keys.begin(), keys.end(), [&key = key](const auto &k) { return k.first == key; });
        if (!value) {
            if (it != keys.end()) keys.erase(it);
        } else if (it != keys.end()) {
            it->second = *value;
        } else {
            keys.append({key, *value});
        }
    }
    QString text = QStringLiteral("# Generated for the loopback fakes\n");
    for (const auto &[key, value] : keys) text += key + u'=' + value + u'\n';
    return text;
}

// Any existing .env is truncated, and the full path is returned.
QString FakeServices::writeEnvFile(const QString &directory, const EnvOverrides &overrides) {
    const QString path = QDir(directory).filePath(QStringLiteral(".env"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("cannot write .env");
    file.write(envText(overrides).toUtf8());
    return path;
}

// The caller owns this server, and it takes no part in reset or envText. Its certificate IPs may
// differ from the listen address.
std::unique_ptr<FakeServer> FakeServices::startExtraServer(const QString &name, const QString &listenIp,
                                                           const QStringList &certificateIps) {
    auto server = std::make_unique<FakeServer>(name, QHostAddress(listenIp), m_ca->issue(name, certificateIps));
    server->start();
    return server;
}

// Restores signature checking and the default key, then reinstalls routes and the gate, because
// each server's reset cleared them.
void FakeServices::reset() {
    for (auto &s : m_servers) s->reset();
    m_signatureRequired = true;
    m_signingKey = QString::fromLatin1(kDefaultSigningKey);
    installDefaults();
}

void FakeServices::installDefaults() {
    installMovieDatabaseDefaults(movieDatabase());
    installBackendDefaults(backend());
    installStreamBackendDefaults(streamBackend());
    installMovieBoxDefaults(movieBox());
    installSubtitlesDefaults(subtitles());
    installSportsDefaults(sports());

    // The backend verifies the signature of every request, as the real one does.
    backend().setGate([this](FakeRequest &request) -> std::optional<FakeReply> {
        const QByteArray timestamp = request.header("X-Timestamp");
        const QByteArray signature = request.header("X-Signature");
        // Only when both headers are missing is the request marked Absent. A lone timestamp or
        // signature is checked as a pair with an empty partner.
        if (timestamp.isEmpty() && signature.isEmpty()) {
            request.signature = SignatureCheck::Absent;
        } else {
            // The signed path is the raw target up to any '?', so the query is not signed and the
            // path is compared before percent-decoding.
            const QByteArray path = request.target.left(request.target.indexOf('?') < 0 ? request.target.size()
                                                                                     : request.target.indexOf('?'));
            // The strings are compared exactly, so a signature is valid only as the same lowercase
            // hex.
            request.signature = backendSignature(m_signingKey.toUtf8(), path, timestamp) == signature
                                    ? SignatureCheck::Valid
                                    : SignatureCheck::Invalid;
        }
        // When signatures are not required, the request still carries its check result and goes on
        // to the routes.
        if (m_signatureRequired && request.signature != SignatureCheck::Valid)
            return FakeReply::json(QByteArray(R"({"error":"Invalid signature"})"), 401);
        return std::nullopt;
    });
}

}  // namespace fakes
