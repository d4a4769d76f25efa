#pragma once

#include "core/images/image_cache_index.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

// The disk cache of network pictures: files named by the SHA-256 of their address in one folder, indexed in
// SQLite (address, file, validity, last use, size). Only http(s) addresses with a host are fetched. Pictures
// come over a plain QNetworkAccessManager (not the pinned web-service client); concurrent requests for one
// address share one fetch. Its work (index, fetches, stores with their disk flushes) runs on the thread it lives
// on: the application's cache has a thread of its own, so none of it waits on the GUI thread's loop nor holds it.
class NetworkImageCache : public QObject {
    Q_OBJECT
public:
    struct Settings {
        // The cache folder; created when missing.
        QString directory;
        // Trusted in addition to the system's authorities (tests add their throw-away CA).
        QList<QSslCertificate> extraCaCertificates;
        std::chrono::milliseconds validity = std::chrono::hours(24 * 30);
        qint64 maxTotalBytes = 200LL * 1024 * 1024;  // least recently used pictures go beyond it
        std::chrono::milliseconds transferTimeout = std::chrono::seconds(30);
        std::function<qint64()> clock;  // milliseconds since the epoch; none: the system clock
    };

    // The outcome of one request: the picture's file, or an error text (never both).
    struct Result {
        QString file;
        QString error;
        bool ok() const { return error.isEmpty(); }
    };
    using Callback = std::function<void(const Result &)>;

    explicit NetworkImageCache(Settings settings, QObject *parent = nullptr);
    ~NetworkImageCache() override;

    // The application's cache, in "network_images" under AppDirectory::cachePath(), made at first use (from any
    // thread) on a thread of its own.
    static NetworkImageCache &instance();
    // Moves `cache` (without a parent, on the calling thread) to a new thread of its own, which ends when the
    // application quits; the cache is not deleted.
    static void runOnOwnThread(NetworkImageCache *cache);

    // Whether an address may be fetched: http or https with a host.
    static bool isFetchable(const QString &address);

    // From this object's thread. Calls `done` on this object's event loop with the picture's file: from the cache
    // when a valid entry exists, otherwise after one fetch shared by every caller waiting for the same address. A
    // refused address or a failed fetch gives an error; failures are not cached. `done` may run before request()
    // returns.
    void request(const QString &address, Callback done);
    // request() as a coroutine: the file's path; raises std::runtime_error with the error text.
    QCoro::Task<QString> file(QString address);

    // Deletes every cached file and empties the index; fetches under way are delivered but not kept. From any
    // thread: another thread waits while the cache's own does it.
    void clearAll();

    QString directory() const { return m_settings.directory; }
    // The index database's file; it stays in place when the cache is cleared.
    QString indexPath() const;
    const ImageCacheIndex &index() const { return *m_index; }
    // Fetches sent to the network since creation.
    int fetchCount() const { return m_fetchCount; }

Q_SIGNALS:
    // After the waiters of a fetch have been called.
    void fetchSettled();

private:
    void startFetch(const QString &address);
    void finishFetch(const QString &address, QNetworkReply *reply, quint64 generation);
    Result store(const QString &address, const QByteArray &bytes);
    void deliver(const QString &address, const Result &result);
    void evictBeyondLimit();
    void clearHere();
    QString pathOf(const QString &fileName) const;
    qint64 now() const;

    Settings m_settings;
    std::unique_ptr<ImageCacheIndex> m_index;
    std::unique_ptr<QNetworkAccessManager> m_network;
    QHash<QString, QList<Callback>> m_waiting;
    quint64 m_generation = 0;
    int m_fetchCount = 0;
};
