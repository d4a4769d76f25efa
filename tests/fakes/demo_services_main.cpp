// zen_demo_services: the loopback fakes of every web service as a program of their own, for running Zentaphor
// without a deployment.
//
//   zen_demo_services FOLDER [--image-server URL [--image-address IP]]
//
// Starts the fakes with their default routes (the fixture catalogue), writes FOLDER/.env (addresses and pins of
// the running fakes) and FOLDER/ca.pem (the throw-away authority that issued their certificates; a client must
// trust it), prints one line beginning with "zen_demo_services ready" and serves until it is terminated (also
// when the process that started it ends). Every request received is printed as "request [service] METHOD target".
// Over the fakes' defaults it serves what a person trying the program needs (demo_routes.h): a clip long enough
// to seek in, and web players whose pages are its own.
//
// Pictures: the application forms picture addresses from the image server of its build settings. When that
// address is https on a loopback IP address (for example https://127.0.0.8:47443), a fake image server is started
// at exactly that address and port; for any other address the pictures are not served. --image-server names the
// address to use instead of the build setting. --image-address serves it at that loopback IP address (and the
// address's port) whatever its host is: with a host name, the certificate is for that name, and the client must
// resolve the name to that address (tests/fakes/with_trusted_ca --host NAME=IP).
#include "fakes/demo_routes.h"
#include "fakes/fake_services.h"
#include "fakes/web_player_pages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QSocketNotifier>
#include <QUrl>

#include <csignal>
#include <cstdio>
#include <memory>
#include <exception>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#ifndef ZEN_DEMO_IMAGE_SERVER_URL
#define ZEN_DEMO_IMAGE_SERVER_URL ""
#endif
#ifndef ZEN_DEMO_SIGNING_HOST_MARKER
#define ZEN_DEMO_SIGNING_HOST_MARKER ""
#endif

namespace {

int g_signalPipe[2] = {-1, -1};

// The web players' page server of the demo (http://127.0.0.1:47480, the demo build's embed host).
constexpr quint16 kDemoWebPlayerPort = 47480;

void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(g_signalPipe[1], &byte, 1);
}

int usage() {
    std::fprintf(stderr, "usage: zen_demo_services FOLDER [--image-server URL [--image-address IP]]\n");
    return 2;
}

// The loopback address of an https image server address, or nothing.
bool isLoopbackHttps(const QUrl &url) {
    const QHostAddress host(url.host());
    return url.scheme() == QLatin1String("https") && !host.isNull() && host.isLoopback() &&
           host.protocol() == QAbstractSocket::IPv4Protocol;
}

void writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

}  // namespace

int main(int argc, char **argv) {
    // Serve no longer than the process that started this one.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    QCoreApplication app(argc, argv);

    QStringList args = app.arguments().mid(1);
    QString imageServer = QStringLiteral(ZEN_DEMO_IMAGE_SERVER_URL);
    const qsizetype imageFlag = args.indexOf(QStringLiteral("--image-server"));
    if (imageFlag >= 0) {
        if (imageFlag + 1 >= args.size()) return usage();
        imageServer = args.at(imageFlag + 1);
        args.remove(imageFlag, 2);
    }
    QString imageAddress;
    const qsizetype addressFlag = args.indexOf(QStringLiteral("--image-address"));
    if (addressFlag >= 0) {
        if (addressFlag + 1 >= args.size()) return usage();
        imageAddress = args.at(addressFlag + 1);
        args.remove(addressFlag, 2);
    }
    if (args.size() != 1) return usage();
    const QString folder = QDir(args.first()).absolutePath();
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "zen_demo_services: cannot create %s\n", qPrintable(folder));
        return 1;
    }

    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0) return 1;
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
    std::signal(SIGHUP, onSignal);
    QSocketNotifier stop(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&stop, &QSocketNotifier::activated, &app, [] { QCoreApplication::quit(); });

    try {
        fakes::FakeServices services;
        // The backend checks signatures only when the application signs its requests to it, that is when the
        // signing host marker of the build settings is part of the backend fake's host.
        const QString marker = QStringLiteral(ZEN_DEMO_SIGNING_HOST_MARKER);
        services.setBackendSignatureRequired(!marker.isEmpty() && services.backend().host().contains(marker));

        std::unique_ptr<fakes::FakeServer> images;
        const QUrl imageUrl(imageServer);
        QUrl listenUrl = imageUrl;
        if (!imageAddress.isEmpty()) listenUrl.setHost(imageAddress);
        if (imageUrl.isValid() && isLoopbackHttps(listenUrl)) {
            const bool named = QHostAddress(imageUrl.host()).isNull();
            images = std::make_unique<fakes::FakeServer>(
                QStringLiteral("image server"), QHostAddress(listenUrl.host()),
                services.authority().issue(QStringLiteral("image server"), {listenUrl.host()},
                                           named ? QStringList{imageUrl.host()} : QStringList{}));
            images->setPort(quint16(listenUrl.port(443)));
            images->start();
            fakes::installImageServerDefaults(*images);
        } else {
            std::fprintf(stderr,
                         "zen_demo_services: the image server %s is not a loopback https address; pictures are not "
                         "served (configure with -DZENTAPHOR_IMAGE_SERVER_URL=https://127.0.0.8:47443 to see them)\n",
                         qPrintable(imageServer.isEmpty() ? QStringLiteral("(none)") : imageServer));
        }

        // The web players' page server (plain HTTP): at the demo build's embed host when it is free.
        fakes::WebPlayerPageServer::Options pageOptions;
        pageOptions.port = kDemoWebPlayerPort;
        pageOptions.frameHost = QStringLiteral("localhost");
        auto pages = std::make_unique<fakes::WebPlayerPageServer>(pageOptions);
        if (!pages->start()) {
            pageOptions.port = 0;
            pages = std::make_unique<fakes::WebPlayerPageServer>(pageOptions);
            pages->start();
        }
        QObject::connect(pages.get(), &fakes::WebPlayerPageServer::requestReceived, pages.get(),
                         [](const fakes::PageRequest &request) {
                             std::printf("request [web player] GET %s%s\n", qPrintable(request.host),
                                         qPrintable(request.path));
                             std::fflush(stdout);
                         });
        fakes::installDemoRoutes(services, pages->origin());

        // One line per request, so the traffic of a run can be followed.
        const auto logRequests = [](fakes::FakeServer &server) {
            QObject::connect(&server, &fakes::FakeServer::requestReceived, &server,
                             [name = server.name()](const fakes::FakeRequest &request) {
                                 std::printf("request [%s] %s %s\n", qPrintable(name), request.method.constData(),
                                             request.target.constData());
                                 std::fflush(stdout);
                             });
        };
        for (auto service : {fakes::FakeService::MovieDatabase, fakes::FakeService::Backend,
                             fakes::FakeService::StreamBackend, fakes::FakeService::MovieBox,
                             fakes::FakeService::Subtitles, fakes::FakeService::Sports})
            logRequests(services.server(service));
        if (images) logRequests(*images);

        const QString env = services.writeEnvFile(
            folder, {{QStringLiteral("HIVE_KEY"), QStringLiteral("zentaphor_demo_hive_key")}});
        const QString ca = QDir(folder).filePath(QStringLiteral("ca.pem"));
        writeFile(ca, services.authority().certificatePem());

        std::printf("zen_demo_services ready env=%s ca=%s tmdb=%s images=%s webplayer=%s\n", qPrintable(env),
                    qPrintable(ca), qPrintable(services.movieDatabase().origin()),
                    images ? qPrintable(images->origin()) : "none", qPrintable(pages->origin()));
        std::fflush(stdout);
        const int code = app.exec();
        std::printf("zen_demo_services stopped\n");
        std::fflush(stdout);
        return code;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "zen_demo_services: %s\n", e.what());
        return 1;
    }
}
