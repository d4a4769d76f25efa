#pragma once
// The loopback service fakes made and run on threads of their own (the movie database and the others on one, the
// image server on another), so that serving (JSON, generated pictures) neither slows nor stalls the event loop a benchmark measures.
#include "bench_common.h"

#include "core/constants/api_constants.h"
#include "fakes/fake_server.h"
#include "fakes/fake_services.h"

#include <QBuffer>
#include <QHash>
#include <QHostAddress>
#include <QImage>
#include <QObject>
#include <QThread>
#include <QUrl>

#include <functional>
#include <memory>

namespace bench {

class FakeThread {
public:
    // `setUp` runs on the fakes' thread once they have started (extra routes).
    explicit FakeThread(const std::function<void(fakes::FakeServices &)> &setUp = {}) {
        m_anchor.moveToThread(&m_thread);
        m_thread.start();
        m_imageAnchor.moveToThread(&m_imageThread);
        m_imageThread.start();
        QMetaObject::invokeMethod(
            &m_anchor,
            [this, &setUp] {
                m_services = std::make_unique<fakes::FakeServices>();
                // The image server answers from a thread of its own, as a picture host is another server than
                // the movie database: a page's picture requests do not queue its data requests.
                QMetaObject::invokeMethod(&m_imageAnchor, [this] { startImageServer(); }, Qt::BlockingQueuedConnection);
                if (setUp) setUp(*m_services);
                envText = m_services->envText();
                caCertificates = m_services->caCertificates();
                caPem = m_services->authority().certificatePem();
            },
            Qt::BlockingQueuedConnection);
    }
    ~FakeThread() {
        QMetaObject::invokeMethod(
            &m_imageAnchor,
            [this] { m_images.reset(); }, Qt::BlockingQueuedConnection);
        m_imageThread.quit();
        m_imageThread.wait();
        QMetaObject::invokeMethod(&m_anchor, [this] { m_services.reset(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    FakeThread(const FakeThread &) = delete;
    FakeThread &operator=(const FakeThread &) = delete;

    // Runs `work` on the fakes' thread and waits for it.
    void run(const std::function<void(fakes::FakeServices &)> &work) {
        QMetaObject::invokeMethod(&m_anchor, [this, &work] { work(*m_services); }, Qt::BlockingQueuedConnection);
    }

    QString envText;
    QList<QSslCertificate> caCertificates;
    QByteArray caPem;

private:
    // Pictures are addressed to the build's image server. With BENCH_IMAGE_ADDRESS (a loopback address to which
    // the server's name resolves for this process: bench/with_image_host) a fake of it listens there, on the
    // server's port; without it no picture is fetched and the benchmark fails rather than reach the network.
    void startImageServer() {
        const QUrl server(ApiConstants::imageServerUrl());
        const QString address = qEnvironmentVariable("BENCH_IMAGE_ADDRESS");
        const QHostAddress listen(address);
        if (address.isEmpty() || !listen.isLoopback() || !server.isValid() || server.scheme() != QLatin1String("https"))
            bench::fail(QStringLiteral("pictures need a stand-in for the image server %1: run under "
                                       "bench/with_image_host (BENCH_IMAGE_ADDRESS is %2)")
                            .arg(server.toString(), address.isEmpty() ? QStringLiteral("not set") : address));
        const bool named = QHostAddress(server.host()).isNull();
        m_images = std::make_unique<fakes::FakeServer>(
            QStringLiteral("image server"), listen,
            m_services->authority().issue(QStringLiteral("image server"), {address},
                                          named ? QStringList{server.host()} : QStringList{}));
        m_images->setPort(quint16(server.port(443)));
        try {
            m_images->start();
        } catch (const std::exception &e) {
            bench::fail(QStringLiteral("the image server's stand-in did not start: %1").arg(QString::fromUtf8(e.what())));
        }
        fakes::installImageServerDefaults(*m_images);
        // As a real image server, it sends stored files: each picture is generated once (on the first visit, which
        // the benchmarks leave untimed), so generating it takes no time from a measured run.
        m_images->route("GET", QStringLiteral("/t/p/*"),
                        [stored = std::make_shared<QHash<QString, QByteArray>>()](const fakes::FakeRequest &request) {
                            auto it = stored->find(request.path);
                            if (it == stored->end()) {
                                QByteArray png;
                                QBuffer buffer(&png);
                                buffer.open(QIODevice::WriteOnly);
                                fakes::generatedPicture(request.path).save(&buffer, "PNG");
                                it = stored->insert(request.path, png);
                            }
                            fakes::FakeReply reply;
                            reply.body = *it;
                            reply.header("Content-Type", "image/png");
                            return reply;
                        });
    }

    QThread m_thread;
    QObject m_anchor;
    QThread m_imageThread;
    QObject m_imageAnchor;
    std::unique_ptr<fakes::FakeServices> m_services;
    std::unique_ptr<fakes::FakeServer> m_images;
};

}  // namespace bench
