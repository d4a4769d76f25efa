/*
 * Provides a DownloadsBloc app-wide over a private home and scripts or watches what the title
 * page's download sheet does around it. install() gives the holder a downloader that only records
 * transfers. It also sets QualitySelectorHooks whose lambdas log each step, can park the ad gate
 * or the source fetch until the fixture emits a release signal, and answer with the sources the
 * test set. installEndToEnd() instead starts the loopback fakes, trusts their certificates and
 * puts the hooks back to their defaults. Both go through provide(), which subscribes, provides and
 * spins until the first loaded state.
 */
#include "title_downloads_fixture.h"

#include "core/constants/env.h"
#include "core/di/app_providers.h"
#include "core/downloads/background_download_manager.h"
#include "core/platform/platform_directories.h"
#include "core/services/box.h"
#include "core/services/media_folder.h"
#include "fakes/fake_services.h"
#include "features/downloads/data/direct_file_downloader_service.h"
#include "features/downloads/data/download_key.h"
#include "features/downloads/presentation/downloads_bloc.h"
#include "features/media_details/presentation/quality_selector_face.h"
#include "support/event_loop.h"

#include <QDir>
#include <QSslConfiguration>

#include <QCoroSignal>

namespace detailstest {

// Accepts every transfer and records it; nothing is downloaded.
class RecordingDownloader : public DirectFileDownloaderService {
public:
    // The base gets a null and an empty argument because enqueueDirectDownload is overridden. The
    // fixture is held through a QPointer, so logging is skipped once the fixture has gone.
    explicit RecordingDownloader(TitleDownloadsFixture *fixture) : DirectFileDownloaderService(nullptr, QString()), m_fixture(fixture) {}

    QCoro::Task<std::optional<DownloadTask>> enqueueDirectDownload(QString url, QString title, QString quality,
                                                                   QString extension, QString key,
                                                                   std::optional<qint64>, std::optional<qint64>) override {
        calls.append(QVariantMap{{QStringLiteral("url"), url},
                                 {QStringLiteral("title"), title},
                                 {QStringLiteral("quality"), quality},
                                 {QStringLiteral("extension"), extension},
                                 {QStringLiteral("key"), key}});
        // "request" is logged after the call is recorded. The task id is "file_" plus the key and
        // the group is the key, so key "k" gives "file_k".
        if (m_fixture) m_fixture->record(QStringLiteral("request"));
        DownloadTask task;
        task.taskId = QStringLiteral("file_") + key;
        task.group = key;
        co_return task;
    }

    QVariantList calls;

private:
    QPointer<TitleDownloadsFixture> m_fixture;
};

}  // namespace detailstest

namespace {

// An invalid or null QVariant, which is what an undefined QML argument arrives as, becomes
// nullopt; anything else goes through toLongLong, so a non-numeric string becomes 0.
std::optional<qint64> numberOf(const QVariant &value) {
    if (!value.isValid() || value.isNull()) return std::nullopt;
    return value.toLongLong();
}

// Null when there is no bloc or its state is not DownloadsLoaded.
const DownloadsLoaded *loadedOf(const std::shared_ptr<DownloadsBloc> &bloc) {
    return bloc ? std::get_if<DownloadsLoaded>(&bloc->state()) : nullptr;
}

}  // namespace

TitleDownloadsFixture::TitleDownloadsFixture(QObject *parent) : QObject(parent) {
    // The data home is switched before the boxes are opened in the documents path, which depends
    // on it.
    m_home.useAsDataHome();
    m_home.openBoxesIn(PlatformDirectories::documentsPath());
}

TitleDownloadsFixture::~TitleDownloadsFixture() {
    QualitySelectorHooks::resetForTesting();
    // The subscription is cancelled before close(), so closing does not emit changed() into a
    // fixture that is being destroyed.
    m_subscription.cancel();
    // The provider is removed only if it still holds this fixture's bloc, so a bloc provided by
    // someone else is left alone.
    if (AppProviders::read<DownloadsBloc>() == m_bloc) AppProviders::remove<DownloadsBloc>();
    if (m_bloc) m_bloc->close();
    m_bloc.reset();
    // leave() may throw, and a destructor must not let an exception escape, so the error is logged
    // as a warning.
    try {
        m_home.leave();
    } catch (const std::exception &e) {
        qWarning("the fixture's boxes did not close: %s", e.what());
    }
}

void TitleDownloadsFixture::provide(std::shared_ptr<DownloadsBloc> bloc) {
    m_bloc = std::move(bloc);
    // changed() is emitted for every state, so each property reading the bloc refreshes.
    m_subscription = m_bloc->listen([this](const DownloadsState &) { Q_EMIT changed(); });
    AppProviders::provide(m_bloc);
    m_bloc->add(DownloadsLoadRequested{});
    // Spins the event loop for up to 10000 ms waiting for the loaded state; the result is not
    // checked, so a slower load lets the call return anyway.
    testsupport::spinUntil([this] { return loadedOf(m_bloc) != nullptr; }, 10000);
}

void TitleDownloadsFixture::install() {
    // The holder makes a web client of its own, which reads the configuration; its sources are scripted here.
    if (!Env::isLoaded()) Env::loadFromString(QStringLiteral("TMDB_BASE_URL=https://127.0.0.1:9/3\n"));
    m_downloader = std::make_shared<detailstest::RecordingDownloader>(this);
    DownloadsBloc::Parts parts;
    parts.downloader = m_downloader;
    provide(std::make_shared<DownloadsBloc>(std::make_shared<DownloadsRepository>(), parts));

    QPointer<TitleDownloadsFixture> self(this);
    QualitySelectorHooks hooks;
    // A flag the test set in m_flags wins; otherwise, or once the fixture is gone, the caller's
    // default is used.
    hooks.featureEnabled = [self](const QString &key, bool defaultValue) {
        return self && self->m_flags.contains(key) ? self->m_flags.value(key).toBool() : defaultValue;
    };
    // Logs "ad". With holdGate set it counts itself as waiting and suspends until gatesReleased,
    // then grants the gate with true; without a fixture it answers nullopt.
    hooks.adGate = [self](ViewContext) -> QCoro::Task<std::optional<bool>> {
        if (!self) co_return std::nullopt;
        self->record(QStringLiteral("ad"));
        if (self->m_holdGate) {
            ++self->m_gatesWaiting;
            Q_EMIT self->changed();
            // One gatesReleased emission resumes every gate waiting at that moment.
            co_await qCoro(self.data(), &TitleDownloadsFixture::gatesReleased);
        }
        co_return true;
    };
    hooks.requestPermission = [self]() -> QCoro::Task<void> {
        if (self) self->record(QStringLiteral("permission"));
        co_return;
    };
    hooks.fetchSources = [self](qint64 id, QString mediaType, std::optional<int> season,
                                std::optional<int> episode) -> QCoro::Task<QList<MovieBoxSource>> {
        if (!self) co_return QList<MovieBoxSource>{};
        // The fetch is counted before any hold, so fetches and fetched rise even while the answer
        // is parked.
        self->countFetch(id, mediaType, season, episode);
        if (self->holdsSources()) co_await qCoro(self.data(), &TitleDownloadsFixture::sourcesReleased);
        QList<MovieBoxSource> out;
        // Checked again because the fixture may have gone while the fetch was suspended.
        if (!self) co_return out;
        // Sources are read when the answer is built, not when the fetch began, so setSources()
        // called during a hold still applies.
        for (const QVariantMap &m : self->sources())
            out.append(MovieBoxSource{m.value(QStringLiteral("url")).toString(), m.value(QStringLiteral("quality")).toString(),
                                      m.value(QStringLiteral("format")).toString(),
                                      m.value(QStringLiteral("provider")).toString(), {}});
        co_return out;
    };
    QualitySelectorHooks::setForTesting(std::move(hooks));
}

void TitleDownloadsFixture::installEndToEnd() {
    m_services = std::make_unique<fakes::FakeServices>();
    // Unlike install(), this replaces any configuration already loaded with the fakes' own.
    Env::loadFromString(m_services->envText());
    // The clients trust the fakes' throw-away authority, as the system's store would a real one.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // The fakes' authority is added to the system authorities in the default TLS configuration,
    // and the background download manager gets it separately.
    tls.setCaCertificates(QSslConfiguration::systemCaCertificates() + m_services->caCertificates());
    QSslConfiguration::setDefaultConfiguration(tls);
    BackgroundDownloadManager::instance().addCaCertificates(m_services->caCertificates());
    // No Parts are passed, so the bloc uses its own downloader and m_downloader stays null, which
    // leaves transfers empty.
    provide(std::make_shared<DownloadsBloc>(std::make_shared<DownloadsRepository>()));
    // Clears any hooks an earlier install() set, so the sheet uses its own defaults.
    QualitySelectorHooks::resetForTesting();
}

QStringList TitleDownloadsFixture::keys() const {
    const DownloadsLoaded *loaded = loadedOf(m_bloc);
    // Empty until the bloc reaches its loaded state.
    return loaded ? loaded->activeDownloads.keys() : QStringList();
}

QVariantList TitleDownloadsFixture::transfers() const { return m_downloader ? m_downloader->calls : QVariantList(); }

QString TitleDownloadsFixture::mediaFolder() const { return MediaFolder::path(); }

QStringList TitleDownloadsFixture::mediaFiles() const {
    // Hidden files are included, and names are sorted so tests can compare lists in a fixed order.
    return QDir(MediaFolder::path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

void TitleDownloadsFixture::setSources(const QVariantList &sources) {
    m_sources.clear();
    for (const QVariant &s : sources) m_sources.append(s.toMap());
}

void TitleDownloadsFixture::releaseSources() {
    // The flag is cleared before the signal, so a fetch that starts afterwards does not wait on a
    // signal that has already fired.
    m_holdSources = false;
    Q_EMIT sourcesReleased();
}

void TitleDownloadsFixture::releaseGates() {
    // The count is zeroed before changed() so QML reads 0 once the waiting gates have been let go.
    m_holdGate = false;
    m_gatesWaiting = 0;
    Q_EMIT gatesReleased();
    Q_EMIT changed();
}

void TitleDownloadsFixture::note(const QString &entry) { record(entry); }

void TitleDownloadsFixture::record(const QString &entry) {
    m_log.append(entry);
    Q_EMIT changed();
}

void TitleDownloadsFixture::countFetch(qint64 id, const QString &mediaType, std::optional<int> season,
                                       std::optional<int> episode) {
    m_fetched.append(QVariantMap{{QStringLiteral("id"), id},
                                 {QStringLiteral("mediaType"), mediaType},
                                 {QStringLiteral("season"), season ? QVariant(*season) : QVariant()},
                                 {QStringLiteral("episode"), episode ? QVariant(*episode) : QVariant()}});
    Q_EMIT changed();
}

void TitleDownloadsFixture::start(qint64 id, const QString &title, const QString &quality, const QVariant &season,
                             const QVariant &episode) {
    if (!m_bloc) return;
    const auto s = numberOf(season), e = numberOf(episode);
    m_bloc->add(DownloadMovieRequested{id, title, std::nullopt, s ? QStringLiteral("tv") : QStringLiteral("movie"),
                                       QStringLiteral("https://cdn.example/%1.mp4").arg(id), quality, s, e});
}

void TitleDownloadsFixture::progress(const QString &key, double value) {
    if (m_bloc) m_bloc->add(DownloadProgressUpdated{key, value});
}

void TitleDownloadsFixture::end(const QString &key) {
    if (m_bloc) m_bloc->add(DownloadCancelled{key});
}

double TitleDownloadsFixture::progressOf(const QString &key) const {
    const DownloadsLoaded *loaded = loadedOf(m_bloc);
    const ActiveDownload *d = loaded ? loaded->activeDownloads.find(key) : nullptr;
    // -1 both when the bloc is not loaded and when the key has no running download.
    return d ? d->progress : -1;
}
