#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <memory>

class CacheStore;
class NetworkImageCache;

// The folders the storage screens measure and clear: the application's private temporary, cache and documents
// folders, and the media folder of finished downloads inside the documents folder.
struct StorageFolders {
    QString temp;
    QString cache;
    QString documents;
    QString media;
};

// What a measurement reached. A walk that meets an error keeps the sum it had reached.
struct StorageFigures {
    qint64 cacheBytes = 0;       // temporary + cache folders
    qint64 downloadedBytes = 0;  // the "download_" folders of the documents folder + the media folder
    bool complete = true;        // false when an error cut a walk short
};

// What a clearing did: files (and links) removed, and those that stayed although they were meant to go.
struct ClearOutcome {
    int removed = 0;
    int failed = 0;
    bool succeeded() const { return failed == 0; }
};

// What the downloads clearing leaves in the media folder: the files that stored records or running downloads
// name (absolute paths), and file-name prefixes of running downloads (their partial files).
struct MediaKeep {
    QStringList files;
    QStringList namePrefixes;
};

// Sizes and clears the application's own folders. Walks and deletions run on one worker thread (one job at a
// time, in order) and are awaited on the event loop, so the window never freezes. No walk follows a symbolic
// link: a link is neither measured nor entered, and a clearing removes the link itself, never its target.
class StorageService {
public:
    struct Hooks {
        // Empties the caches through their owners (network images, the response cache); runs on the event loop
        // before any file is deleted. Raises on failure.
        std::function<void()> clearOwnedCaches;
        // Absolute paths of files a cache clearing leaves in place: files the running program holds open (box
        // and lock files of open boxes, the image index).
        std::function<QStringList()> keptCacheFiles;
        // Absolute paths of folders a cache clearing leaves whole: caches a running owner keeps on disk and
        // empties itself (the web view's HTTP cache).
        std::function<QStringList()> keptCacheFolders;
    };

    // The application's folders (AppDirectory and the documents folder) and owners.
    StorageService();
    StorageService(std::function<StorageFolders()> folders, Hooks hooks);

    static StorageFolders applicationFolders();
    static Hooks applicationHooks();
    // The owners' part of a cache clearing: the image cache and the response cache are emptied through their
    // owners; the image index and the files of the open response-cache box ("dio_cache") stay. The application's
    // hooks add the web views' disk caches, which their profiles empty and which are otherwise left alone.
    static Hooks cacheOwnerHooks(std::function<NetworkImageCache *()> images,
                                 std::function<std::shared_ptr<CacheStore>()> responses);

    // Below 1 byte "0 B"; otherwise the value in the largest unit up to "TB" that it reaches, with one decimal
    // rounded half away from zero ("1.5 KB", 1048575 -> "1024.0 KB").
    static QString _formatBytes(qint64 bytes);

    // The size of every file in the tree at `path`; 0 when it does not exist or cannot be opened.
    QCoro::Task<qint64> _getDirSize(QString path) const;
    // The screen's total: temporary + cache + the "download_" folders + the media folder. Raises when the
    // folders cannot be determined.
    QCoro::Task<qint64> _calculateTotalStorage() const;
    // The storage manager's two figures. Raises when the folders cannot be determined.
    QCoro::Task<StorageFigures> _calculateStorage() const;
    // Empties the owned caches, then deletes every file of the temporary and cache folders but the kept ones.
    QCoro::Task<ClearOutcome> _clearCache() const;
    // Deletes the "download_" folders of the documents folder with their contents, and every file of the
    // media folder that `keep` does not name.
    QCoro::Task<ClearOutcome> _clearDownloads(MediaKeep keep) const;

private:
    std::function<StorageFolders()> m_folders;
    Hooks m_hooks;
};
