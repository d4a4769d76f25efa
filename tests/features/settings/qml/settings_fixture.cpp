/*
 * Builds and tears down the settings page's surroundings for the QML view tests. The constructor
 * points the three XDG variables into a temporary root and sets up the application folders and the
 * settings box. It installs a messenger that holds package-information calls unanswered and
 * creates a SettingsBloc whose states repaint AppTheme. It then builds a DownloadsBloc over the
 * real store, whose downloads ask a loopback server that accepts connections but never replies.
 * The destructor undoes these steps roughly in reverse and restores the saved XDG values. The
 * invokable helpers write files, add finished or running downloads and let a test release the held
 * calls.
 */
#include "settings_fixture.h"

#include "core/di/app_providers.h"
#include "core/api/api_client.h"
#include "core/api/cache_options.h"
#include "core/api/cache_store.h"
#include "core/constants/env.h"
#include "core/platform/engine_host.h"
#include "features/downloads/data/direct_file_downloader_service.h"
#include "features/moviebox_player/data/moviebox_streaming_repository.h"
#include "core/platform/package_info_client.h"
#include "core/platform/platform_directories.h"
#include "core/services/app_directory.h"
#include "core/services/box.h"
#include "core/theme/app_theme.h"
#include "features/downloads/data/downloads_repository.h"
#include "features/settings/data/settings_repository.h"
#include "support/event_loop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQmlEngine>

#include <QCoroTask>

#include <stdexcept>

namespace {

// The constructor and destructor walk this array with the same index as m_savedXdg, so the two
// must stay in step.
const char *const kXdg[3] = {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"};

// Runs a task to its end from plain synchronous code. A wrapper coroutine stores the result or the
// exception and sets a flag, and the event loop spins for up to 15 s. It throws if the flag never
// rises, rethrows the task's own exception, and otherwise returns the value.
template<typename T>
T await(QCoro::Task<T> task) {
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
    // The lambda captures nothing and takes pointers instead: coroutine parameters are copied into
    // the coroutine frame, while captures would live in the lambda object, which is gone once this
    // statement ends.
    auto run = [](QCoro::Task<T> t, std::optional<T> *v, std::exception_ptr *e, bool *d) -> QCoro::Task<void> {
        try {
            *v = co_await std::move(t);
        } catch (...) {
            *e = std::current_exception();
        }
        *d = true;
    };
    run(std::move(task), &value, &error, &done);
    if (!testsupport::spinUntil([&] { return done; }, 15000)) throw std::runtime_error("the task never completed");
    if (error) std::rethrow_exception(error);
    return std::move(*value);
}

// The same wrapper for tasks without a value. It returns when the task finishes or after 15 s,
// whichever comes first, and does not check which of the two happened.
void awaitVoid(QCoro::Task<void> task) {
    bool done = false;
    auto run = [](QCoro::Task<void> t, bool *d) -> QCoro::Task<void> {
        co_await std::move(t);
        *d = true;
    };
    run(std::move(task), &done);
    testsupport::spinUntil([&] { return done; }, 15000);
}

}  // namespace

SettingsFixture::SettingsFixture(QObject *parent) : QObject(parent) {
    // qgetenv gives a null array for an unset variable, which lets the destructor tell "unset"
    // apart from "set but empty".
    for (int i = 0; i < 3; ++i) m_savedXdg[i] = qgetenv(kXdg[i]);
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_root.filePath(QStringLiteral("data"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_root.filePath(QStringLiteral("cache-home"))));
    const QString runtime = m_root.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    // Owner-only permissions, because the XDG Base Directory rules expect the runtime directory to
    // be private to its user.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));

    // Resetting first makes init work out the folders again under the variables just set.
    AppDirectory::resetForTesting();
    awaitVoid(AppDirectory::init());
    m_temp = AppDirectory::tempPath();
    m_cache = AppDirectory::cachePath();
    m_documents = PlatformDirectories::documentsPath();
    m_media = QDir(m_documents).filePath(QStringLiteral("media"));
    QDir().mkpath(m_media);

    // Closes any boxes still open, roots boxes in the documents folder and opens the box that
    // SettingsRepository reads.
    awaitVoid(Boxes::closeAll());
    Boxes::init(m_documents);
    await(Boxes::open(QString::fromLatin1(SettingsRepository::kBoxName)));

    m_messenger = std::make_unique<engine::Messenger>();
    // Package-information calls are parked in m_pendingInfo rather than answered, so a view can be
    // seen while it is still waiting. The changed signal tells QML that appInfoRequests has grown.
    m_messenger->setMethodHandler(QString::fromLatin1(PackageInfoClient::kChannel),
                                  [this](const engine::MethodCall &, engine::MethodResultPtr result) {
                                      m_pendingInfo.append(std::move(result));
                                      Q_EMIT changed();
                                  });
    EngineHost::setMessengerForTesting(m_messenger.get());

    m_bloc = std::make_shared<SettingsBloc>(std::make_shared<SettingsRepository>());
    // Every state is counted and applied to AppTheme, which uses the dark palette unless the theme
    // is exactly "Light".
    m_subscription = m_bloc->listen([this](const SettingsState &state) {
        ++m_states;
        AppTheme::updateThemeColors(state.theme != QLatin1String("Light"), state.accentColorValue);
        Q_EMIT changed();
    });
    m_bloc->add(LoadSettings{});
    // The count is zeroed right after the load is queued, so settingsStates counts from this point
    // on.
    m_states = 0;
    AppProviders::provide<SettingsBloc>(m_bloc);

    // The downloads holder over the store in the documents folder; nothing is fetched.
    if (!Env::isLoaded()) {
        // Loopback port 9 base URLs, loaded only when no Env exists yet; m_envLoaded makes the
        // destructor reset only an Env this fixture loaded.
        Env::loadFromString(QStringLiteral("TMDB_BASE_URL=https://127.0.0.1:9\nMOVIE_URL=https://127.0.0.1:9\n"));
        m_envLoaded = true;
    }
    ApiClientSettings client;
    client.cacheOptions = CacheOptions::clientWide(std::make_shared<MemoryCacheStore>());
    // Running downloads are real tasks of the manager, asking a loopback server that never answers.
    m_silent.listen(QHostAddress::LocalHost);
    m_manager = std::make_unique<BackgroundDownloadManager>();
    DownloadsBloc::Parts parts;
    parts.streamingRepository = std::make_shared<MovieBoxStreamingRepository>(std::make_shared<ApiClient>(client));
    parts.downloader = std::make_shared<DirectFileDownloaderService>(m_manager.get(), QString());
    parts.manager = m_manager.get();
    m_downloads = std::make_shared<DownloadsBloc>(std::make_shared<DownloadsRepository>(), parts);
    m_downloadsSubscription = m_downloads->listen([this](const DownloadsState &) { Q_EMIT changed(); });
    AppProviders::provide<DownloadsBloc>(m_downloads);
    m_downloads->add(DownloadsLoadRequested{});
    // Waits until the holder reaches DownloadsLoaded, so listedDownloads and runningDownloads are
    // not -1 once construction returns.
    testsupport::spinUntil([this] { return std::holds_alternative<DownloadsLoaded>(m_downloads->state()); });
}

// -1 means the holder is not in its loaded state, which keeps it apart from an empty list (0).
int SettingsFixture::listedDownloads() const {
    const auto *loaded = std::get_if<DownloadsLoaded>(&m_downloads->state());
    return loaded ? int(loaded->items.size()) : -1;
}

int SettingsFixture::runningDownloads() const {
    const auto *loaded = std::get_if<DownloadsLoaded>(&m_downloads->state());
    return loaded ? int(loaded->activeDownloads.size()) : -1;
}

// Subscriptions are cancelled first, so closing the blocs cannot call back into a fixture that is
// being torn down. The downloads holder is released before m_manager because its parts hold the
// raw manager pointer.
SettingsFixture::~SettingsFixture() {
    m_subscription.cancel();
    m_downloadsSubscription.cancel();
    AppProviders::clear();
    m_bloc->close();
    m_downloads->close();
    m_downloads.reset();
    m_manager.reset();
    if (m_envLoaded) Env::reset();
    // Unhooked before the member m_messenger is destroyed with the fixture.
    EngineHost::setMessengerForTesting(nullptr);
    awaitVoid(Boxes::closeAll());
    // Back to the dark palette with the accent colour looked up for an empty name.
    AppTheme::updateThemeColors(true, accentColorFor(QString()));
    AppDirectory::resetForTesting();
    for (int i = 0; i < 3; ++i) {
        if (m_savedXdg[i].isNull())
            qunsetenv(kXdg[i]);
        else
            qputenv(kXdg[i], m_savedXdg[i]);
    }
}

// With JavaScript ownership, the QML engine's collector deletes the face once no script refers to
// it; the fixture keeps no pointer to it.
SettingsPageFace *SettingsFixture::makePageFace() {
    auto *state = new SettingsPageFace();
    QQmlEngine::setObjectOwnership(state, QQmlEngine::JavaScriptOwnership);
    return state;
}

void SettingsFixture::answerAppInfo() {
    // std::exchange takes the list and leaves it empty. Each answered call moves into
    // m_answeredInfo, so appInfoRequests (pending plus answered) stays the same across the answer.
    const QList<engine::MethodResultPtr> pending = std::exchange(m_pendingInfo, {});
    for (const engine::MethodResultPtr &result : pending) {
        result->success(engine::ValueMap{{QStringLiteral("appName"), QStringLiteral("Zentaphor")},
                                         {QStringLiteral("packageName"), QStringLiteral("zentaphor")},
                                         {QStringLiteral("version"), QStringLiteral("1.0.0")},
                                         {QStringLiteral("buildNumber"), QStringLiteral("1")}});
        ++m_answeredInfo;
    }
    Q_EMIT changed();
}

// Makes the parent folders, then truncates and writes `size` bytes of 'x'. If the file cannot be
// opened, nothing is written and nothing is reported.
void SettingsFixture::writeFile(const QString &path, int size) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(QByteArray(size, 'x'));
}

bool SettingsFixture::exists(const QString &path) const { return QFileInfo::exists(path); }

// Plain and hidden files only, sorted by name, with no directories.
QStringList SettingsFixture::filesIn(const QString &folder) const {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The file is named the way the downloader names a 1080p mp4 of this title. The record goes
// straight to the store, so the holder's list shows it only after loadDownloads.
QString SettingsFixture::addFinishedDownload(int id, const QString &title, int size) {
    const QString file = QDir(m_media).filePath(
        DirectFileDownloaderService::fileName(title, QStringLiteral("1080p"), QStringLiteral("mp4"), std::nullopt, std::nullopt));
    writeFile(file, size);
    DownloadsRepository repository;
    await(repository.saveCompletedDownload(id, title, std::nullopt, file, QStringLiteral("movie"), QStringLiteral("1080p"),
                                           std::nullopt, std::nullopt));
    return file;
}

QString SettingsFixture::startRunningDownload(int id, const QString &title, int size) {
    // Points at the silent server, so the request hangs and the download stays running.
    const QString url = QStringLiteral("http://127.0.0.1:%1/film.mp4").arg(m_silent.serverPort());
    m_downloads->add(DownloadMovieRequested{id, title, std::nullopt, QStringLiteral("movie"), url,
                                            QStringLiteral("720p"), std::nullopt, std::nullopt});
    // The partial file, once the manager has made it under the name it reserved and asked the server (so it has
    // measured the file already and does not start it over after the bytes below are written).
    const QString taskId = QStringLiteral("file_") + DownloadsRepository::downloadKey(id, QStringLiteral("720p"),
                                                                                      std::nullopt, std::nullopt);
    QString part;
    // Polls for up to 15 s for a ".part" file that the manager reserved for this task and that
    // exists on disk, and for the manager's connection to be waiting at the server. An empty
    // string is returned if either never appears.
    testsupport::spinUntil([&] {
        for (const QString &file : m_manager->reservedFiles(taskId))
            if (file.endsWith(QLatin1String(".part")) && QFileInfo::exists(file)) part = file;
        return !part.isEmpty() && m_silent.hasPendingConnections();
    }, 15000);
    if (!part.isEmpty()) writeFile(part, size);
    return part;
}

// Reads the store through a new repository, independent of the holder's list.
int SettingsFixture::storedDownloads() {
    DownloadsRepository repository;
    return int(await(repository.fetchDownloads()).size());
}

void SettingsFixture::loadDownloads() { m_downloads->add(DownloadsLoadRequested{}); }
