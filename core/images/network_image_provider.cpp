/*
 * Serves QML image requests without blocking. requestImageResponse makes a response, decodes the
 * percent-encoded address and hands it to the network-image cache on the cache's thread through a
 * short-lived ImageJob. The job's queued signal brings back a file path or an error text, and the
 * response decodes that file at the requested size before signalling finished. install and
 * ensureInstalled register the provider with a QML engine under kProviderId, and NetworkImages
 * passes source building, fetchability and cache clearing through to QML.
 */
#include "core/images/network_image_provider.h"

#include "core/images/network_image_cache.h"

#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QThread>
#include <QQmlEngine>
#include <QQuickTextureFactory>
#include <QUrl>

namespace {

// Answers one picture: the cache work runs on the cache's thread, the decoding on the thread that
// asked (the response's own thread).
class NetworkImageResponse : public QQuickImageResponse {
    Q_OBJECT
public:
    // The requested size is kept until the file arrives, because scaling happens only when the
    // reader is set up.
    explicit NetworkImageResponse(QSize requestedSize) : m_requestedSize(requestedSize) {}

    QQuickTextureFactory *textureFactory() const override {
        return QQuickTextureFactory::textureFactoryForImage(m_image);
    }
    QString errorString() const override { return m_error; }

public Q_SLOTS:
    // A side of zero or less in the requested size falls back to the full size, so that side can
    // only shrink. Example: a 2000x1000 picture asked at 400x0 gets the box 400x1000 and decodes
    // at 400x200. A 200x100 picture asked at 400x0 gets the box 400x100 and stays 200x100.
    void fileReady(const QString &file, const QString &error) {
        if (!error.isEmpty()) {
            m_error = error;
        } else {
            QImageReader reader(file);
            reader.setAutoTransform(true);
            const QSize full = reader.size();
            if (full.isValid() && (m_requestedSize.width() > 0 || m_requestedSize.height() > 0)) {
                QSize target = full;
                target.scale(m_requestedSize.width() > 0 ? m_requestedSize.width() : full.width(),
                             m_requestedSize.height() > 0 ? m_requestedSize.height() : full.height(),
                             Qt::KeepAspectRatio);
                reader.setScaledSize(target);
            }
            m_image = reader.read();
            if (m_image.isNull()) m_error = QStringLiteral("The picture could not be decoded.");
        }
        // finished is emitted on every path, so the Image always leaves its loading state.
        Q_EMIT finished();
    }

private:
    QSize m_requestedSize;
    QImage m_image;
    QString m_error;
};

// Carries one cache answer from the cache's loop to the response.
class ImageJob : public QObject {
    Q_OBJECT
Q_SIGNALS:
    // An empty error means `file` holds the cached picture.
    void ready(const QString &file, const QString &error);
};

}  // namespace

NetworkImageProvider::NetworkImageProvider(NetworkImageCache *cache) : m_cache(cache) {}

// The old provider under the same id is removed first, so the new one, with its cache, takes the
// id.
void NetworkImageProvider::install(QQmlEngine *engine, NetworkImageCache *cache) {
    const QString id = QString::fromLatin1(kProviderId);
    if (engine->imageProvider(id)) engine->removeImageProvider(id);
    engine->addImageProvider(id, new NetworkImageProvider(cache));
}

// A null engine does nothing. An engine that already has a provider under the id keeps it,
// whatever cache that provider uses.
void NetworkImageProvider::ensureInstalled(QQmlEngine *engine) {
    if (engine && !engine->imageProvider(QString::fromLatin1(kProviderId))) install(engine);
}

QString NetworkImageProvider::sourceFor(const QString &address) {
    if (address.isEmpty()) return {};
    return QStringLiteral("image://") + QString::fromLatin1(kProviderId) + QLatin1Char('/') +
           QString::fromLatin1(QUrl::toPercentEncoding(address));
}

QQuickImageResponse *NetworkImageProvider::requestImageResponse(const QString &id, const QSize &requestedSize) {
    auto *response = new NetworkImageResponse(requestedSize);
    // This reverses the encoding done in sourceFor.
    const QString address = QUrl::fromPercentEncoding(id.toUtf8());
    NetworkImageCache *cache = m_cache;
    QString refused;
    if (!NetworkImageCache::isFetchable(address)) {
        refused = QStringLiteral("Only http and https addresses are loaded.");
    } else if (!cache) {
        try {
            cache = &NetworkImageCache::instance();
        } catch (const std::exception &) {
            // No cache directory (start-up has not recorded it, or it cannot be made).
            refused = QStringLiteral("The image cache is not available.");
        }
    }
    // The job lives on the cache's loop; its queued signal reaches the response on the response's thread, and
    // a response deleted meanwhile (a cancelled request) simply receives nothing.
    auto *job = new ImageJob;
    // A refused request never touches the cache, which may be null here, so its job runs on the
    // application's main thread.
    job->moveToThread(refused.isEmpty() ? cache->thread() : QCoreApplication::instance()->thread());
    QObject::connect(job, &ImageJob::ready, response, &NetworkImageResponse::fileReady, Qt::QueuedConnection);
    QMetaObject::invokeMethod(
        job,
        [job, cache, address, refused] {
            if (!refused.isEmpty()) {
                Q_EMIT job->ready(QString(), refused);
                job->deleteLater();
                return;
            }
            // The job is deleted only after it has emitted, so the queued signal is already posted
            // when the job goes.
            cache->request(address, [job](const NetworkImageCache::Result &result) {
                Q_EMIT job->ready(result.file, result.error);
                job->deleteLater();
            });
        },
        Qt::QueuedConnection);
    // The response is returned at once and completes later through fileReady.
    return response;
}

bool NetworkImages::isFetchable(const QString &address) { return NetworkImageCache::isFetchable(address); }

// When the cache instance cannot be made, the call returns without doing anything.
void NetworkImages::clearAll() {
    try {
        NetworkImageCache::instance().clearAll();
    } catch (const std::exception &) {
        // No cache yet: nothing to clear.
    }
}

#include "network_image_provider.moc"
