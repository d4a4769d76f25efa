#pragma once

#include "fake_server.h"
#include "test_certificates.h"

#include <QImage>
#include <QList>
#include <QPair>
#include <QString>

#include <array>
#include <memory>
#include <optional>

namespace fakes {

// The web services of the application, each faked on its own loopback address.
enum class FakeService { MovieDatabase, Backend, StreamBackend, MovieBox, Subtitles, Sports };

// Replacements for keys of the generated .env: a value replaces (or adds) the key, nullopt removes it.
using EnvOverrides = QList<QPair<QString, std::optional<QString>>>;

// Starts one HTTPS fake per web service, each with its own certificate from one throw-away CA:
//   movie database 127.0.0.2 (base path /3), backend 127.0.0.3, stream backend 127.0.0.4, MovieBox source
//   127.0.0.5, subtitles 127.0.0.6, live sports 127.0.0.7.
// Each fake starts with its service's default routes (service_defaults.cpp); tests add or override routes on
// the fake they talk to. envText() is a .env whose addresses, hosts and pins match the running fakes.
// The backend fake checks the request signature of every request with signingKey() and answers 401 when it
// is absent or wrong (see setBackendSignatureRequired).
class FakeServices {
public:
    FakeServices();
    ~FakeServices();
    FakeServices(const FakeServices &) = delete;
    FakeServices &operator=(const FakeServices &) = delete;

    FakeServer &server(FakeService service);
    FakeServer &movieDatabase() { return server(FakeService::MovieDatabase); }
    FakeServer &backend() { return server(FakeService::Backend); }
    FakeServer &streamBackend() { return server(FakeService::StreamBackend); }
    FakeServer &movieBox() { return server(FakeService::MovieBox); }
    FakeServer &subtitles() { return server(FakeService::Subtitles); }
    FakeServer &sports() { return server(FakeService::Sports); }

    const TestCertificateAuthority &authority() const { return *m_ca; }
    // What a client must trust in addition to the system's authorities.
    QList<QSslCertificate> caCertificates() const;

    // The key the backend fake verifies signatures with; BACKEND_SECRET_KEY of envText().
    QString signingKey() const { return m_signingKey; }
    void setSigningKey(const QString &key) { m_signingKey = key; }
    void setBackendSignatureRequired(bool required) { m_signatureRequired = required; }
    // The backend's host: contained in its own host name, it serves as the signing host marker of a client.
    QString signingHostMarker() { return backend().host(); }

    QString envText(const EnvOverrides &overrides = {});
    // Writes envText() to `directory`/.env and answers the file's path.
    QString writeEnvFile(const QString &directory, const EnvOverrides &overrides = {});

    // A further fake at `listenIp` with a certificate of this CA for `certificateIps` (hosts outside the
    // configuration, certificates for another name).
    std::unique_ptr<FakeServer> startExtraServer(const QString &name, const QString &listenIp,
                                                 const QStringList &certificateIps);

    // Forgets every scripted route, received request and connection, restores the signing key and the
    // signature requirement, and installs the defaults again.
    void reset();

    static QString envKeyOfHost(FakeService service);
    static QString envKeyOfFingerprint(FakeService service);

private:
    void installDefaults();

    std::unique_ptr<TestCertificateAuthority> m_ca;
    std::array<std::unique_ptr<FakeServer>, 6> m_servers;
    static constexpr const char *kDefaultSigningKey = "fake-backend-signing-key";
    QString m_signingKey = QString::fromLatin1(kDefaultSigningKey);
    bool m_signatureRequired = true;
};

// Default routes of each service (service_defaults.cpp); later work adds its endpoints and fixtures there.
void installMovieDatabaseDefaults(FakeServer &server);
void installBackendDefaults(FakeServer &server);
void installStreamBackendDefaults(FakeServer &server);
void installMovieBoxDefaults(FakeServer &server);
void installSubtitlesDefaults(FakeServer &server);
void installSportsDefaults(FakeServer &server);

// Pictures of the image server under /t/p/<size>/<path>: generated PNGs (also installed on the movie database fake,
// where the generated .env's TMDB_IMAGE_BASE_URL points). Install it on an extra server to stand in for the image
// server of the build settings.
void installImageServerDefaults(FakeServer &server);
// A PNG of one colour (its lower third darker), for fake pictures.
QByteArray generatedPng(int width, int height, quint32 rgb);  // rgb: 0xRRGGBB
// The colour of the image server's picture at `path` (as requested, e.g. "/t/p/w500/fx_p_5001.png"): its upper
// part outside the initials, and the left fifth of it from top to the lower third, have exactly this colour.
quint32 generatedPictureColour(const QString &path);  // 0xRRGGBB
// The image server's picture at `path`: generatedPictureColour, a darker lower third, and the initials of the
// catalogue title whose poster, backdrop or profile picture it is.
QImage generatedPicture(const QString &path);

// Recomputes the backend signature: HMAC-SHA256 of path + ":" + timestamp, lower-case hexadecimal.
QByteArray backendSignature(const QByteArray &key, const QByteArray &path, const QByteArray &timestamp);

}  // namespace fakes
