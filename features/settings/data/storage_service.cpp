/*
 * Measures and empties the application's temporary, cache, documents and media folders without
 * following symbolic links. Each public call turns the folders into native paths on the event
 * loop, hands one job to the single-thread worker through onWorker, and awaits its result there,
 * so jobs never overlap. The walks run on open directory descriptors: sumTree adds sizes,
 * removeBelow deletes entries, and a KeepRule names the files and folders a deletion must leave. A
 * cache clearing first runs the owner hooks on the event loop and gathers the kept lists before
 * any file is deleted.
 */
#include "features/settings/data/storage_service.h"

#include "core/api/box_cache_store.h"
#include "core/api/cache_options.h"
#include "core/images/network_image_cache.h"
#include "core/models/media_list_model.h"
#include "core/platform/engine_host.h"
#include "core/platform/platform_directories.h"
#include "core/services/app_directory.h"
#include "core/services/box.h"
#include "core/services/media_folder.h"
#include "features/downloads/data/downloads_repository.h"

#include <QDir>
#include <QFile>
#include <QFuture>
#include <QLoggingCategory>
#include <QPromise>
#include <QQmlEngine>
#include <QThreadPool>

#include <QCoroFuture>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

// Defined outside the anonymous namespace, so other files can declare and share the same category.
Q_LOGGING_CATEGORY(lcStorage, "zentaphor.settings.storage")

namespace {

// --- the worker ------------------------------------------------------------------------------------------------

// One thread, so walks and deletions run one after the other, in the order they were asked for.
QThreadPool &workerPool() {
    // Created once on first use and never destroyed; the idle thread exits after 5000 ms and the
    // pool starts a new one for the next job.
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(1);
        p->setExpiryTimeout(5000);
        return p;
    }();
    return *pool;
}

// Runs `job` on the worker and answers its result on the calling event loop.
template<typename Job>
QCoro::Task<std::invoke_result_t<Job>> onWorker(Job job) {
    using Result = std::invoke_result_t<Job>;
    // Shared by the job and this coroutine, so the promise lives until both are done with it.
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    promise->start();
    workerPool().start([promise, job = std::move(job)]() mutable {
        // A throwing job stores its exception in the future instead of letting it escape the
        // worker thread; finish() runs in both cases, so the awaiting coroutine always resumes.
        try {
            promise->addResult(job());
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    // Suspends until the worker finishes; the coroutine then continues on the thread that awaited.
    const Result result = co_await future;
    co_return result;
}

// --- walks over file descriptors, never following a link ---------------------------------------------------------

struct Fd {
    // Owns one descriptor and closes it on destruction; copying is deleted so it is closed only
    // once, and a negative value from a failed open is never closed.
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// O_NOFOLLOW makes opening a link fail and O_DIRECTORY makes opening anything but a directory
// fail, so only real folders are entered.
constexpr int kDirFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The names in an open directory ("." and ".." left out); false when it cannot be read.
bool listNames(int dirFd, std::vector<std::string> &names) {
    // fdopendir takes over the descriptor it is given and closedir closes it, so a duplicate is
    // handed over and the caller's Fd stays open.
    const int copy = ::dup(dirFd);
    if (copy < 0) return false;
    DIR *dir = ::fdopendir(copy);
    if (!dir) {
        ::close(copy);
        return false;
    }
    // readdir returns null both at the end and on error; errno is reset before each call, so a
    // nonzero value afterwards marks a failed read.
    errno = 0;
    while (dirent *entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
        errno = 0;
    }
    const bool ok = errno == 0;
    ::closedir(dir);
    return ok;
}

// bytes keeps what was added before an error; complete turns false only when a walk was cut short.
struct Sum {
    qint64 bytes = 0;
    bool complete = true;
};

// Adds the lengths of the regular files below `dirFd`; stops at the first error.
bool sumTree(int dirFd, Sum &sum) {
    std::vector<std::string> names;
    if (!listNames(dirFd, names)) return false;
    for (const std::string &name : names) {
        struct stat st;
        // Stats the entry itself, not a link's target: a link is neither summed nor entered, and
        // devices or sockets are skipped too.
        if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT) continue;  // gone meanwhile
            return false;
        }
        // Example: a folder holding a.txt of 100 bytes and sub/b.txt of 50 bytes yields 150.
        if (S_ISREG(st.st_mode)) {
            sum.bytes += st.st_size;
        } else if (S_ISDIR(st.st_mode)) {
            // Opened relative to the parent's descriptor, so renaming a folder above does not move
            // the walk; closed when this iteration ends.
            const Fd child(::openat(dirFd, name.c_str(), kDirFlags));
            if (child.fd < 0) {
                if (errno == ENOENT) continue;
                return false;
            }
            if (!sumTree(child.fd, sum)) return false;
        }
    }
    return true;
}

// The size of the tree at `path`: 0 when it is missing or cannot be opened; the sum reached when an error
// ends the walk.
Sum treeSize(const std::string &path) {
    Sum sum;
    if (path.empty()) return sum;
    const Fd root(::open(path.c_str(), kDirFlags));
    if (root.fd < 0) {
        // A missing folder counts as a complete 0; any other open failure gives 0 marked
        // incomplete.
        sum.complete = errno == ENOENT;
        return sum;
    }
    sum.complete = sumTree(root.fd, sum);
    return sum;
}

// Counts entries deleted and entries that stayed although they were meant to go; += merges the
// counts of two walks.
struct Removal {
    int removed = 0;
    int failed = 0;
    Removal &operator+=(const Removal &other) {
        removed += other.removed;
        failed += other.failed;
        return *this;
    }
};

struct KeepRule {
    std::unordered_set<std::string> paths;
    std::vector<std::string> namePrefixes;
    std::unordered_set<std::string> folders;  // left whole

    // Matching is by exact string against folder + '/' + name, so kept paths must be cleaned
    // absolute paths: a kept "/c/img.db" matches the entry img.db walked below "/c". An empty
    // prefix is skipped, since it would match every name.
    bool keeps(const std::string &path, const std::string &name) const {
        if (paths.count(path)) return true;
        for (const std::string &prefix : namePrefixes)
            if (!prefix.empty() && name.compare(0, prefix.size(), prefix) == 0) return true;
        return false;
    }
};

// Removes every non-directory entry below `dirFd` (at `path`) that `keep` does not name; with `removeFolders`
// also the emptied folders. A link is removed as a link.
void removeBelow(int dirFd, const std::string &path, const KeepRule &keep, bool removeFolders, Removal &out) {
    std::vector<std::string> names;
    if (!listNames(dirFd, names)) {
        ++out.failed;
        return;
    }
    for (const std::string &name : names) {
        const std::string childPath = path + '/' + name;
        struct stat st;
        // An entry that vanished after the listing (ENOENT) counts neither as removed nor as
        // failed.
        if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) ++out.failed;
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            // A kept folder is skipped with everything inside it; any other folder is emptied by
            // the recursion first.
            if (keep.folders.count(childPath)) continue;
            const Fd child(::openat(dirFd, name.c_str(), kDirFlags));
            if (child.fd < 0) {
                if (errno != ENOENT) ++out.failed;
                continue;
            }
            removeBelow(child.fd, childPath, keep, removeFolders, out);
            if (removeFolders) {
                // Tried only after the folder's contents; a folder still holding an entry fails
                // with ENOTEMPTY and counts as failed.
                if (::unlinkat(dirFd, name.c_str(), AT_REMOVEDIR) == 0)
                    ++out.removed;
                else if (errno != ENOENT)
                    ++out.failed;
            }
            continue;
        }
        // Only non-directories are checked against the keep rule; unlinkat without AT_REMOVEDIR
        // removes a link itself, never its target.
        if (keep.keeps(childPath, name)) continue;
        if (::unlinkat(dirFd, name.c_str(), 0) == 0)
            ++out.removed;
        else if (errno != ENOENT)
            ++out.failed;
    }
}

// Deletes the files below the folder at `path` that `keep` does not name; the folders stay.
Removal removeFiles(const std::string &path, const KeepRule &keep) {
    Removal out;
    if (path.empty()) return out;
    const Fd root(::open(path.c_str(), kDirFlags));
    if (root.fd < 0) {
        // A missing folder removes nothing and fails nothing.
        if (errno != ENOENT) ++out.failed;
        return out;
    }
    // With removeFolders false the subfolders are emptied but stay.
    removeBelow(root.fd, path, keep, false, out);
    return out;
}

// The direct entries of the documents folder whose own name contains "download_".
std::vector<std::string> downloadFolderNames(int documentsFd) {
    std::vector<std::string> names;
    std::vector<std::string> all;
    if (!listNames(documentsFd, all)) return names;
    for (const std::string &name : all)
        if (name.find("download_") != std::string::npos) names.push_back(name);
    return names;
}

// The sizes of the "download_" folders (links among them are not measured).
Sum downloadFoldersSize(const std::string &documents) {
    Sum sum;
    if (documents.empty()) return sum;
    const Fd root(::open(documents.c_str(), kDirFlags));
    if (root.fd < 0) {
        sum.complete = errno == ENOENT;
        return sum;
    }
    for (const std::string &name : downloadFolderNames(root.fd)) {
        const Fd child(::openat(root.fd, name.c_str(), kDirFlags));
        if (child.fd < 0) continue;  // a file, a link or gone: not a folder to measure
        // All folders add into one Sum; the first failed walk marks it incomplete and ends the
        // loop, keeping the bytes already reached.
        if (!sumTree(child.fd, sum)) {
            sum.complete = false;
            break;
        }
    }
    return sum;
}

// Deletes the "download_" folders with their contents; a link so named is removed as a link.
Removal removeDownloadFolders(const std::string &documents) {
    Removal out;
    if (documents.empty()) return out;
    const Fd root(::open(documents.c_str(), kDirFlags));
    if (root.fd < 0) {
        if (errno != ENOENT) ++out.failed;
        return out;
    }
    for (const std::string &name : downloadFolderNames(root.fd)) {
        struct stat st;
        // An entry that cannot be stat'ed is skipped without counting; a regular file so named is
        // neither a folder nor a link and stays.
        if (::fstatat(root.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            const Fd child(::openat(root.fd, name.c_str(), kDirFlags));
            if (child.fd < 0) {
                if (errno != ENOENT) ++out.failed;
                continue;
            }
            // Empties the folder and its subfolders with an empty keep rule, then removes the
            // folder itself, which counts as one more removed entry.
            removeBelow(child.fd, documents + '/' + name, KeepRule{}, true, out);
            if (::unlinkat(root.fd, name.c_str(), AT_REMOVEDIR) == 0)
                ++out.removed;
            else if (errno != ENOENT)
                ++out.failed;
        } else if (S_ISLNK(st.st_mode)) {
            if (::unlinkat(root.fd, name.c_str(), 0) == 0)
                ++out.removed;
            else if (errno != ENOENT)
                ++out.failed;
        }
    }
    return out;
}

// Empty stays empty, which every walk treats as nothing to do; otherwise cleanPath drops a
// trailing slash and resolves "." and "..", so paths compare equal to the childPath strings, and
// encodeName gives the file system's byte form.
std::string native(const QString &path) { return path.isEmpty() ? std::string() : QFile::encodeName(QDir::cleanPath(path)).toStdString(); }

KeepRule keepRuleOf(const QStringList &files, const QStringList &namePrefixes) {
    KeepRule rule;
    for (const QString &file : files)
        if (!file.isEmpty()) rule.paths.insert(native(file));
    for (const QString &prefix : namePrefixes)
        if (!prefix.isEmpty()) rule.namePrefixes.push_back(QFile::encodeName(prefix).toStdString());
    return rule;
}

struct NativeFolders {
    std::string temp, cache, documents, media;
};

NativeFolders nativeFolders(const StorageFolders &f) { return {native(f.temp), native(f.cache), native(f.documents), native(f.media)}; }

// The media folder inside the documents folder is already part of a documents walk only when its name contains
// "download_", which "media" never does; it is measured on its own.
StorageFigures measure(const NativeFolders &f) {
    StorageFigures figures;
    // The temporary and cache folders add into cacheBytes; the first incomplete walk returns at
    // once, leaving the later figures at 0. Example: temp 10, cache 20, download folders 5 and
    // media 7 bytes give cacheBytes 30 and downloadedBytes 12.
    for (const std::string *folder : {&f.temp, &f.cache}) {
        const Sum sum = treeSize(*folder);
        figures.cacheBytes += sum.bytes;
        if (!sum.complete) {
            figures.complete = false;
            return figures;
        }
    }
    const Sum downloads = downloadFoldersSize(f.documents);
    figures.downloadedBytes += downloads.bytes;
    if (!downloads.complete) {
        figures.complete = false;
        return figures;
    }
    const Sum media = treeSize(f.media);
    figures.downloadedBytes += media.bytes;
    figures.complete = media.complete;
    return figures;
}

}  // namespace

// Delegates to the injectable constructor; the folder lookup is stored and runs again on each
// call, not once here.
StorageService::StorageService() : StorageService(&StorageService::applicationFolders, applicationHooks()) {}

StorageService::StorageService(std::function<StorageFolders()> folders, Hooks hooks)
    : m_folders(std::move(folders)), m_hooks(std::move(hooks)) {}

StorageFolders StorageService::applicationFolders() {
    StorageFolders folders;
    folders.temp = AppDirectory::tempPath();
    folders.cache = AppDirectory::cachePath();
    folders.documents = PlatformDirectories::documentsPath();
    folders.media = MediaFolder::path();
    return folders;
}

StorageService::Hooks StorageService::applicationHooks() {
    // Starts from the owners' hooks; the image cache and the response store are looked up each
    // time a hook runs.
    Hooks hooks = cacheOwnerHooks([] { return &NetworkImageCache::instance(); }, [] { return cacheOptions().store; });
    // The web views' profiles (QQuickWebEngineProfile) live beside the QML engine; their disk caches are emptied
    // by the profiles. Reached through their properties: App does not link the web engine.
    const auto webProfiles = [] {
        constexpr int kDiskHttpCache = 1;  // QQuickWebEngineProfile::DiskHttpCache
        QList<QObject *> profiles;
        // findChildren searches every descendant of the engine; a profile is chosen by class name
        // only when it is not off the record and keeps a disk HTTP cache.
        if (QQmlEngine *engine = EngineHost::qmlEngine())
            for (QObject *profile : engine->findChildren<QObject *>())
                if (profile->inherits("QQuickWebEngineProfile") && !profile->property("offTheRecord").toBool() &&
                    profile->property("httpCacheType").toInt() == kDiskHttpCache)
                    profiles.append(profile);
        return profiles;
    };
    // Wraps the owners' hook: the profiles are asked to clear their caches first, then the image
    // and response caches; an exception from owners() still propagates.
    hooks.clearOwnedCaches = [owners = hooks.clearOwnedCaches, webProfiles] {
        for (QObject *profile : webProfiles()) QMetaObject::invokeMethod(profile, "clearHttpCache");
        owners();
    };
    // Each chosen profile's cachePath is left whole by the file deletion, as the profile empties
    // it itself.
    hooks.keptCacheFolders = [webProfiles] {
        QStringList folders;
        for (QObject *profile : webProfiles()) folders.append(profile->property("cachePath").toString());
        return folders;
    };
    return hooks;
}

StorageService::Hooks StorageService::cacheOwnerHooks(std::function<NetworkImageCache *()> images,
                                                      std::function<std::shared_ptr<CacheStore>()> responses) {
    Hooks hooks;
    hooks.clearOwnedCaches = [images, responses] {
        // Either lookup may yield null, and that cache is then skipped.
        if (NetworkImageCache *cache = images()) cache->clearAll();
        if (const std::shared_ptr<CacheStore> store = responses()) store->clear();
    };
    hooks.keptCacheFiles = [images] {
        QStringList files;
        if (NetworkImageCache *cache = images()) {
            // The index path and its -journal, -wal and -shm companions are kept.
            const QString index = cache->indexPath();
            files << index << index + QStringLiteral("-journal") << index + QStringLiteral("-wal")
                  << index + QStringLiteral("-shm");
        }
        const QString box = QString::fromLatin1(BoxCacheStore::kBoxName);
        // Only an open box's files are kept; a closed box's files are deleted like any other cache
        // file.
        if (Boxes::isOpen(box)) {
            const QString path = Boxes::box(box)->path();
            // Example: "/c/box.hive" gives base "/c/box" and keeps "/c/box.hive", "/c/box.hivec"
            // and "/c/box.lock"; a path without ".hive" serves as its own base.
            const QString base = path.endsWith(QLatin1String(".hive")) ? path.chopped(5) : path;
            files << path << base + QStringLiteral(".hivec") << base + QStringLiteral(".lock");
        }
        return files;
    };
    return hooks;
}

QString StorageService::_formatBytes(qint64 bytes) {
    // The downloads store's figures, except that nothing reads "0 B".
    if (bytes < 1) return QStringLiteral("0 B");
    return DownloadsRepository::storageUsageText(bytes);
}

QCoro::Task<qint64> StorageService::_getDirSize(QString path) const {
    // Converted on the calling thread; the job captures only the native string.
    const std::string folder = native(path);
    auto job = [folder] { return treeSize(folder); };
    QCoro::Task<Sum> task = onWorker(std::move(job));
    const Sum sum = co_await std::move(task);
    // Only the bytes are returned and the complete flag is dropped, so a walk cut short yields the
    // partial sum.
    co_return sum.bytes;
}

QCoro::Task<qint64> StorageService::_calculateTotalStorage() const {
    // m_folders() runs here on the event loop; an exception from it leaves the coroutine before
    // any job starts.
    const NativeFolders folders = nativeFolders(m_folders());
    auto job = [folders] { return measure(folders); };
    QCoro::Task<StorageFigures> task = onWorker(std::move(job));
    const StorageFigures figures = co_await std::move(task);
    co_return figures.cacheBytes + figures.downloadedBytes;
}

QCoro::Task<StorageFigures> StorageService::_calculateStorage() const {
    const NativeFolders folders = nativeFolders(m_folders());
    auto job = [folders] { return measure(folders); };
    QCoro::Task<StorageFigures> task = onWorker(std::move(job));
    const StorageFigures figures = co_await std::move(task);
    co_return figures;
}

QCoro::Task<ClearOutcome> StorageService::_clearCache() const {
    const NativeFolders folders = nativeFolders(m_folders());
    ClearOutcome outcome;
    try {
        // Runs on the event loop before any deletion; a failure is counted and the file deletion
        // still goes ahead.
        if (m_hooks.clearOwnedCaches) m_hooks.clearOwnedCaches();
    } catch (const std::exception &e) {
        qCDebug(lcStorage).noquote() << "[StorageService] Clearing a cache through its owner failed:" << e.what();
        ++outcome.failed;
    }
    QStringList kept;
    try {
        if (m_hooks.keptCacheFiles) kept = m_hooks.keptCacheFiles();
    } catch (const std::exception &e) {
        // Without the list nothing held open may be touched: the clearing stops here.
        qCDebug(lcStorage).noquote() << "[StorageService] The files in use are unknown:" << e.what();
        ++outcome.failed;
        co_return outcome;
    }
    // The rule is built from copies, so the job owns everything it reads on the worker.
    KeepRule keep = keepRuleOf(kept, {});
    try {
        if (m_hooks.keptCacheFolders)
            for (const QString &folder : m_hooks.keptCacheFolders()) keep.folders.insert(native(folder));
    } catch (const std::exception &e) {
        qCDebug(lcStorage).noquote() << "[StorageService] The caches kept by their owners are unknown:" << e.what();
        ++outcome.failed;
        // As with the kept files, an unknown folder list stops the clearing before anything is
        // deleted.
        co_return outcome;
    }
    // Temporary then cache in one job, so no other walk runs between them; the two counts are
    // merged.
    auto job = [folders, keep] {
        Removal r = removeFiles(folders.temp, keep);
        r += removeFiles(folders.cache, keep);
        return r;
    };
    QCoro::Task<Removal> task = onWorker(std::move(job));
    const Removal removal = co_await std::move(task);
    // Added to any failure already counted by the owner steps.
    outcome.removed += removal.removed;
    outcome.failed += removal.failed;
    co_return outcome;
}

QCoro::Task<ClearOutcome> StorageService::_clearDownloads(MediaKeep keep) const {
    const NativeFolders folders = nativeFolders(m_folders());
    const KeepRule rule = keepRuleOf(keep.files, keep.namePrefixes);
    // The "download_" folders go whole first, then the media folder's files the rule does not
    // name; the media folder's subfolders stay.
    auto job = [folders, rule] {
        Removal r = removeDownloadFolders(folders.documents);
        r += removeFiles(folders.media, rule);
        return r;
    };
    QCoro::Task<Removal> task = onWorker(std::move(job));
    const Removal removal = co_await std::move(task);
    co_return ClearOutcome{removal.removed, removal.failed};
}
