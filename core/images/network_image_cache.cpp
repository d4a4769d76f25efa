/*
 * Serves local file paths for http and https pictures, keeping downloads on disk under a SQLite
 * index. request returns a still-valid indexed file at once; otherwise the callback joins a
 * per-address waiting list, and only the first waiter starts a network fetch. finishFetch checks
 * the reply, store writes the file and its row and evicts beyond the size limit, and deliver calls
 * every waiter before emitting fetchSettled. A generation counter lets clearHere empty the cache
 * while fetches still run.
 */
#include "core/images/network_image_cache.h"

#include "core/services/app_directory.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSslConfiguration>
#include <QThread>
#include <QUrl>

#include <QCoroSignal>

#include <stdexcept>

Q_LOGGING_CATEGORY(lcImageCache, "zentaphor.images")

namespace {

constexpr const char *kIndexFile = "index.sqlite";

QString fileNameFor(const QString &address) {
    // The name is the lowercase hex SHA-256 of the UTF-8 address, 64 characters, so one address
    // always maps to one file name that isOwnFileName accepts.
    return QString::fromLatin1(QCryptographicHash::hash(address.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// Only names this cache made (64 hexadecimal digits) are ever joined to the folder.
bool isOwnFileName(const QString &name) {
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-f]{64}$"));
    return pattern.match(name).hasMatch();
}

bool isImage(const QByteArray &bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // canRead asks whether an installed image format handler recognises the bytes; the result only
    // gates storing.
    return reader.canRead();
}

}  // namespace

NetworkImageCache::NetworkImageCache(Settings settings, QObject *parent)
    : QObject(parent), m_settings(std::move(settings)) {
    if (!QDir().mkpath(m_settings.directory)) throw std::runtime_error("the image cache folder cannot be made");
    m_index = std::make_unique<ImageCacheIndex>(QDir(m_settings.directory).filePath(QString::fromLatin1(kIndexFile)));
}

NetworkImageCache::~NetworkImageCache() = default;

NetworkImageCache &NetworkImageCache::instance() {
    // A function-local static is initialised once even when several threads call first, so only
    // one cache and one thread are made.
    static NetworkImageCache *cache = [] {
        Settings settings;
        settings.directory = QDir(AppDirectory::cachePath()).filePath(QStringLiteral("network_images"));
        auto *made = new NetworkImageCache(std::move(settings));
        runOnOwnThread(made);
        return made;
    }();
    return *cache;
}

void NetworkImageCache::runOnOwnThread(NetworkImageCache *cache) {
    auto *thread = new QThread;
    thread->setObjectName(QStringLiteral("image cache"));
    cache->moveToThread(thread);
    // Ended before the application's objects go; the cache and the thread object stay (the process is ending).
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, thread, [thread] {
        // Because of the DirectConnection this runs on the thread emitting aboutToQuit and blocks
        // it until the cache's thread has left its loop.
        thread->quit();
        thread->wait();
    }, Qt::DirectConnection);
    thread->start();
}

bool NetworkImageCache::isFetchable(const QString &address) {
    // StrictMode rejects malformed addresses instead of repairing them; a file: address or one
    // with an empty host returns false.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid()) return false;
    const QString scheme = url.scheme().toLower();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

qint64 NetworkImageCache::now() const {
    return m_settings.clock ? m_settings.clock() : QDateTime::currentMSecsSinceEpoch();
}

QString NetworkImageCache::pathOf(const QString &fileName) const { return QDir(m_settings.directory).filePath(fileName); }

void NetworkImageCache::request(const QString &address, Callback done) {
    if (!isFetchable(address)) {
        done(Result{{}, QStringLiteral("Only http and https addresses are loaded.")});
        return;
    }
    try {
        if (const auto entry = m_index->find(address)) {
            const QString path = pathOf(entry->file);
            // An expired entry, a file name this cache did not make, or a file gone from disk all
            // drop the row and fall through to a fresh fetch.
            if (entry->validUntil > now() && isOwnFileName(entry->file) && QFile::exists(path)) {
                m_index->touch(address, now());
                done(Result{path, {}});
                return;
            }
            m_index->remove(address);
        }
    } catch (const std::exception &e) {
        // An index error does not fail the request; the picture is fetched as if it were uncached.
        qCDebug(lcImageCache).noquote() << "[NetworkImageCache] Index unreadable:" << e.what();
    }
    auto &waiting = m_waiting[address];
    waiting.append(std::move(done));
    // Only the first waiter starts a fetch; later callers for the same address wait on it, so
    // fetchCount rises once.
    if (waiting.size() == 1) startFetch(address);
}

QCoro::Task<QString> NetworkImageCache::file(QString address) {
    struct Outcome {
        bool done = false;
        Result result;
    };
    // The outcome lives in a shared box because done may run before request returns, in which case
    // no waiting happens.
    auto box = std::make_shared<Outcome>();
    QPointer<NetworkImageCache> self(this);
    request(address, [box](const Result &r) {
        box->result = r;
        box->done = true;
    });
    while (!box->done && self) co_await qCoro(this, &NetworkImageCache::fetchSettled);
    // fetchSettled fires after any address's fetch, so the wait above repeats until this box is
    // filled; an unfilled box here means the cache was destroyed first.
    if (!box->done) throw std::runtime_error("the image cache went away");
    if (!box->result.ok()) throw std::runtime_error(box->result.error.toStdString());
    QString path = box->result.file;
    co_return path;
}

void NetworkImageCache::startFetch(const QString &address) {
    ++m_fetchCount;
    if (!m_network) {
        // Made on first use, on the thread the cache works on.
        m_network = std::make_unique<QNetworkAccessManager>();
        // The manager was just created on the cache's own thread; this policy follows redirects
        // except from https to http.
        m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    }
    QNetworkRequest request{QUrl(address)};
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    if (!m_settings.extraCaCertificates.isEmpty()) ssl.addCaCertificates(m_settings.extraCaCertificates);
    request.setSslConfiguration(ssl);
    request.setTransferTimeout(int(m_settings.transferTimeout.count()));
    QNetworkReply *reply = m_network->get(request);
    // The generation at start lets finishFetch tell whether a clear ran while this reply was
    // pending.
    const quint64 generation = m_generation;
    connect(reply, &QNetworkReply::finished, this,
            [this, address, reply, generation] { finishFetch(address, reply, generation); });
}

void NetworkImageCache::finishFetch(const QString &address, QNetworkReply *reply, quint64 generation) {
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    Result result;
    // Only status 200 counts, so a 204 or 304 reply without a network error still gives the error
    // text.
    if (reply->error() != QNetworkReply::NoError || status != 200) {
        qCDebug(lcImageCache).noquote() << "[NetworkImageCache] Fetch failed:" << reply->error() << status;
        result.error = QStringLiteral("The picture could not be loaded.");
    } else {
        const QByteArray bytes = reply->readAll();
        if (!isImage(bytes)) {
            result.error = QStringLiteral("The answer is not a picture.");
        } else if (generation != m_generation) {
            // Cleared while the fetch ran: delivered from a file outside the index that the next clear removes.
            result = store(address, bytes);
            if (result.ok()) m_index->remove(address);
        } else {
            result = store(address, bytes);
        }
    }
    deliver(address, result);
}

NetworkImageCache::Result NetworkImageCache::store(const QString &address, const QByteArray &bytes) {
    const QString name = fileNameFor(address);
    // QSaveFile writes to a temporary file and renames it on commit, so a failed write never
    // leaves a partial picture under its final name.
    QSaveFile file(pathOf(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return Result{{}, QStringLiteral("The picture could not be stored.")};
    try {
        const qint64 t = now();
        m_index->put(ImageCacheEntry{address, name, t + qint64(m_settings.validity.count()), t, bytes.size()});
        // An index failure is only logged; the file is written, so its path is still returned.
        evictBeyondLimit();
    } catch (const std::exception &e) {
        qCDebug(lcImageCache).noquote() << "[NetworkImageCache] Index write failed:" << e.what();
    }
    return Result{pathOf(name), {}};
}

void NetworkImageCache::evictBeyondLimit() {
    // count > 1 keeps at least one entry, so with a 200 MiB limit a single 250 MiB picture is not
    // evicted.
    while (m_index->totalSize() > m_settings.maxTotalBytes && m_index->count() > 1) {
        const QList<ImageCacheEntry> oldest = m_index->leastRecentlyUsed(1);
        if (oldest.isEmpty()) return;
        if (isOwnFileName(oldest.first().file)) QFile::remove(pathOf(oldest.first().file));
        m_index->remove(oldest.first().address);
    }
}

void NetworkImageCache::deliver(const QString &address, const Result &result) {
    // The list is taken out before the calls, so a waiter that requests the same address again
    // starts a new list and a new fetch.
    const QList<Callback> waiting = m_waiting.take(address);
    for (const Callback &done : waiting) done(result);
    Q_EMIT fetchSettled();
}

QString NetworkImageCache::indexPath() const { return QDir(m_settings.directory).filePath(QString::fromLatin1(kIndexFile)); }

void NetworkImageCache::clearAll() {
    if (QThread::currentThread() != thread() && thread()->isRunning()) {
        // A blocking queued call would deadlock on the cache's own thread, hence the thread check;
        // when that thread is not running, the clear runs directly on the caller.
        QMetaObject::invokeMethod(this, &NetworkImageCache::clearHere, Qt::BlockingQueuedConnection);
        return;
    }
    clearHere();
}

void NetworkImageCache::clearHere() {
    // Raising the generation marks every running fetch as started before this clear.
    ++m_generation;
    try {
        m_index->clear();
    } catch (const std::exception &e) {
        qCDebug(lcImageCache).noquote() << "[NetworkImageCache] Index clear failed:" << e.what();
    }
    QDir dir(m_settings.directory);
    // Hidden files are listed too, but only 64-hex-digit names are deleted, so the index file and
    // its log files stay.
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden))
        if (isOwnFileName(name)) dir.remove(name);
}
