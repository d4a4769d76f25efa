/*
 * Keeps one process-wide loopback image server, whose certificate comes from a test authority, and
 * one picture cache that trusts that authority and stores its files in a temporary folder. start()
 * builds both once, and both installOn() and the QML singleton's create() call it first. The
 * singleton's accessors read the server's request log, its generated colours and the cache's fetch
 * count. A list of expected warning fragments is filled from QML and used up by takeExpected as
 * matching warnings arrive.
 */
#include "image_fake.h"

#include "core/images/network_image_cache.h"
#include "core/images/network_image_provider.h"
#include "fakes/fake_server.h"
#include "fakes/fake_services.h"

#include <QHostAddress>
#include <QStringList>
#include <QQmlEngine>
#include <QTemporaryDir>

#include <memory>

namespace {

// 127.0.0.2 to .8 belong to the service fakes and the demo.
const char *const kAddress = "127.0.0.10";

struct Fixture {
    fakes::TestCertificateAuthority authority{QStringLiteral("Zentaphor QML Test CA")};
    QTemporaryDir folder;
    std::unique_ptr<fakes::FakeServer> server;
    std::unique_ptr<NetworkImageCache> cache;
};

Fixture *g_fixture = nullptr;
QStringList g_expectedWarnings;

}  // namespace

void ImageFake::start() {
    // Later calls return at once, so the server and cache are built once per process however many
    // engines ask.
    if (g_fixture) return;
    g_fixture = new Fixture;  // lives to the end of the process, like the engines that use it
    const QString address = QString::fromLatin1(kAddress);
    // The server's certificate names the loopback address, and the cache gets the authority's
    // certificate as an extra CA, so the cache's fetches from the server verify against that
    // certificate.
    g_fixture->server = std::make_unique<fakes::FakeServer>(
        QStringLiteral("image server"), QHostAddress(address),
        g_fixture->authority.issue(QStringLiteral("image server"), {address}));
    g_fixture->server->start();
    // The default picture answers are installed after the server has started.
    fakes::installImageServerDefaults(*g_fixture->server);
    NetworkImageCache::Settings settings;
    // The cache's directory lies inside the fixture's temporary folder, which is never removed
    // while the process runs.
    settings.directory = g_fixture->folder.filePath(QStringLiteral("network_images"));
    settings.extraCaCertificates = {g_fixture->authority.certificate()};
    g_fixture->cache = std::make_unique<NetworkImageCache>(std::move(settings));
}

void ImageFake::installOn(QQmlEngine *engine) {
    start();
    NetworkImageProvider::install(engine, g_fixture->cache.get());
}

ImageFake *ImageFake::create(QQmlEngine *, QJSEngine *) {
    start();
    return new ImageFake;
}

// Every accessor dereferences g_fixture, so start() must have run; create() ensures this for the
// QML singleton.
QString ImageFake::origin() const { return g_fixture->server->origin(); }

QString ImageFake::url(const QString &path) const { return origin() + path; }

QString ImageFake::missingUrl() const { return origin() + QStringLiteral("/missing/poster.png"); }

// A path the server never received counts 0.
int ImageFake::requestsTo(const QString &path) const { return int(g_fixture->server->requestsTo(path).size()); }

int ImageFake::requestCount() const { return int(g_fixture->server->requests().size()); }

QColor ImageFake::colourOf(const QString &path) const { return QColor::fromRgb(fakes::generatedPictureColour(path)); }

int ImageFake::fetchCount() const { return g_fixture->cache->fetchCount(); }

void ImageFake::expectWarning(const QString &text) { g_expectedWarnings.append(text); }

// The first fragment contained in the warning matches and is removed, so one expectation covers
// one warning; two identical warnings need two expectWarning calls.
bool ImageFake::takeExpected(const QString &warning) {
    for (qsizetype i = 0; i < g_expectedWarnings.size(); ++i) {
        if (warning.contains(g_expectedWarnings.at(i))) {
            g_expectedWarnings.removeAt(i);
            return true;
        }
    }
    return false;
}
