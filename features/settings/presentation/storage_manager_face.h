#pragma once

#include "core/bloc/state_holder.h"
#include "features/settings/data/storage_service.h"
#include "features/settings/presentation/storage_downloads.h"

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

#include <memory>

// The storage manager sheet's state: its two figures, whether they are being computed and whether either
// folder group is being cleared, and the downloads holder's item count. Made by the sheet (StorageManagerFace {})
// over the application's storage and downloads holder; results that arrive after it has gone are dropped.
class StorageManagerFace : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool calculating READ calculating NOTIFY changed)
    Q_PROPERTY(bool clearingCache READ clearingCache NOTIFY changed)
    Q_PROPERTY(bool clearingDownloads READ clearingDownloads NOTIFY changed)
    Q_PROPERTY(double cacheSize READ cacheSize NOTIFY changed)
    Q_PROPERTY(double downloadedSize READ downloadedSize NOTIFY changed)
    Q_PROPERTY(QString cacheText READ cacheText NOTIFY changed)
    Q_PROPERTY(QString downloadedText READ downloadedText NOTIFY changed)
    Q_PROPERTY(int itemCount READ itemCount NOTIFY changed)
    Q_PROPERTY(QString downloadsDescription READ downloadsDescription NOTIFY changed)
    Q_PROPERTY(bool canClearCache READ canClearCache NOTIFY changed)
    Q_PROPERTY(bool canClearDownloads READ canClearDownloads NOTIFY changed)

public:
    static inline const QString kCacheCleared = QStringLiteral("App cache cleared successfully.");
    static inline const QString kDownloadsCleared = QStringLiteral("Downloaded media and orphaned files cleared.");
    static inline const QString kSomeFilesStayed = QStringLiteral("Some files could not be removed.");
    // How long "Delete All" waits for the holder to list the deleted downloads as gone.
    static constexpr int kSettleTimeoutMs = 15000;

    explicit StorageManagerFace(QObject *parent = nullptr);
    StorageManagerFace(std::shared_ptr<StorageService> storage, std::shared_ptr<StorageDownloads> downloads,
                       QObject *parent = nullptr);
    ~StorageManagerFace() override;

    bool calculating() const { return m_calculating; }
    bool clearingCache() const { return m_clearingCache; }
    bool clearingDownloads() const { return m_clearingDownloads; }
    double cacheSize() const { return double(m_cacheBytes); }
    double downloadedSize() const { return double(m_downloadedBytes); }
    QString cacheText() const { return StorageService::_formatBytes(m_cacheBytes); }
    QString downloadedText() const { return StorageService::_formatBytes(m_downloadedBytes); }
    int itemCount() const;
    QString downloadsDescription() const;
    bool canClearCache() const { return m_cacheBytes >= 1 && !m_clearingCache; }
    bool canClearDownloads() const { return m_downloadedBytes >= 1 && !m_clearingDownloads; }

    // "1 item saved for offline playback.", "N items saved for offline playback.", or with no items and data
    // on disk "0 items saved (Contains incomplete/orphaned files).".
    static QString describeDownloads(int items, qint64 downloadedBytes);

    // Measures both figures (marks the computation as running meanwhile).
    Q_INVOKABLE void calculateStorage();
    // Empties the caches, measures again, then says how it went through message().
    Q_INVOKABLE void clearCache();
    // "Delete All": every finished download of the current list, the "download_" folders and the media folder's
    // orphaned files; running downloads stay. Measures again, then says how it went through message().
    Q_INVOKABLE void clearDownloads();

signals:
    void changed();
    // A floating message for the user.
    void message(const QString &text);

private:
    QCoro::Task<void> _calculateStorage();
    QCoro::Task<void> _clearCache();
    QCoro::Task<void> _clearDownloads();
    // Whether the holder comes to list none of `keys` (download keys).
    QCoro::Task<bool> settled(QStringList keys);

    std::shared_ptr<StorageService> m_storage;
    std::shared_ptr<StorageDownloads> m_downloads;
    Subscription m_subscription;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    bool m_calculating = true;
    bool m_clearingCache = false;
    bool m_clearingDownloads = false;
    qint64 m_cacheBytes = 0;
    qint64 m_downloadedBytes = 0;
    int m_calculation = 0;
};
