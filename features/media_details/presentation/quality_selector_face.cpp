/*
 * Runs the download source sheet. The hooks hold its outside calls (feature flag, advertisement,
 * notification permission, source fetch), built once as defaults and replaceable in tests. start()
 * resets the sheet and launches a fetch tagged with a generation number; the answer is kept only
 * when the sheet is still open and no newer start happened, then grouped into provider tabs. Rows
 * show the selected tab's sources, with their running look from a DownloadsFace that follows the
 * application-wide holder. choose() passes a tapped row to the request coroutine, which goes
 * through the advertisement gate, closes the sheet, asks for permission and sends the download
 * request.
 */
#include "features/media_details/presentation/quality_selector_face.h"

#include "core/di/app_providers.h"
#include "core/downloads/background_download_manager.h"
#include "features/ad_manager/presentation/ad_helper.h"
#include "features/downloads/data/download_key.h"
#include "features/downloads/presentation/downloads_bloc.h"
#include "features/downloads/presentation/downloads_face.h"
#include "features/feature_flag/presentation/feature_flag_extension.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcQualitySelector, "zentaphor.details.downloads")

namespace dl = media_details_downloads;

namespace {

// Empty unless a test set hooks; current() then falls back to the defaults.
std::optional<QualitySelectorHooks> &testingHooks() {
    static std::optional<QualitySelectorHooks> hooks;
    return hooks;
}

}  // namespace

QualitySelectorHooks QualitySelectorHooks::defaults() {
    QualitySelectorHooks h;
    // Feature flags are read with a default-constructed ViewContext, not the sheet's view.
    h.featureEnabled = [](const QString &key, bool defaultValue) {
        return isFeatureEnabled(ViewContext(), key, defaultValue);
    };
    h.adGate = [](ViewContext context) -> QCoro::Task<std::optional<bool>> {
        co_return co_await AdHelper::show(std::move(context));
    };
    h.requestPermission = []() -> QCoro::Task<void> { co_await requestNotificationPermissionIfNeeded(); };
    h.fetchSources = [](qint64 id, QString mediaType, std::optional<int> season,
                        std::optional<int> episode) -> QCoro::Task<QList<MovieBoxSource>> {
        const auto bloc = AppProviders::read<DownloadsBloc>();
        // With no downloads holder registered the fetch answers an empty list, so the sheet
        // finishes loading with no rows.
        if (!bloc) co_return QList<MovieBoxSource>{};
        // The sheet's int season and episode are widened to the qint64 the holder takes.
        co_return co_await bloc->fetchAvailableSources(id, mediaType, season ? std::optional<qint64>(*season) : std::nullopt,
                                                       episode ? std::optional<qint64>(*episode) : std::nullopt);
    };
    return h;
}

const QualitySelectorHooks &QualitySelectorHooks::current() {
    // The defaults are built once, on the first call; fetch and request copy the returned hooks,
    // so a later reset does not change a coroutine already running.
    static const QualitySelectorHooks d = defaults();
    return testingHooks() ? *testingHooks() : d;
}

void QualitySelectorHooks::setForTesting(QualitySelectorHooks hooks) {
    const QualitySelectorHooks d = defaults();
    // Members a test leaves unset take the defaults, so a test can replace a single hook.
    if (!hooks.featureEnabled) hooks.featureEnabled = d.featureEnabled;
    if (!hooks.adGate) hooks.adGate = d.adGate;
    if (!hooks.requestPermission) hooks.requestPermission = d.requestPermission;
    if (!hooks.fetchSources) hooks.fetchSources = d.fetchSources;
    testingHooks() = std::move(hooks);
}

void QualitySelectorHooks::resetForTesting() { testingHooks().reset(); }

QCoro::Task<void> requestNotificationPermissionIfNeeded() {
    // Desktop notifications need no permission: the manager answers at once. The answer does not matter.
    static_cast<void>(co_await BackgroundDownloadManager::instance().requestNotificationPermission());
}

QualitySelectorFace::QualitySelectorFace(QObject *parent)
    : TitleTargetFace(parent), m_rows({"key", "source", "qualityLabel", "formatLine", "downloading"}, "key", this) {
    follow();
}

// The rows' running look follows every state of the application-wide holder.
void QualitySelectorFace::follow() {
    // Without a holder m_downloads stays null and isRunning answers false for every key.
    auto bloc = AppProviders::read<DownloadsBloc>();
    if (!bloc) return;
    m_downloads = new DownloadsFace(bloc, false, this);
    connect(m_downloads, &StateFace::stateChanged, this, &QualitySelectorFace::refreshRows);
}

bool QualitySelectorFace::isRunning(const QString &key) const { return m_downloads && m_downloads->isDownloading(key); }

// Static and reading the holder afresh, so it can run after the sheet is destroyed.
void QualitySelectorFace::sendDownloadRequest(const MediaListModel &item, const QString &title,
                                              const MovieBoxSource &source, std::optional<int> season,
                                              std::optional<int> episode) {
    const auto bloc = AppProviders::read<DownloadsBloc>();
    if (!bloc) return;
    DownloadMovieRequested request;
    request.id = item.id();
    request.title = title;
    request.posterUrl = item.posterUrl();
    request.mediaType = item.mediaType();
    request.url = source.url;
    // The same quality label is part of the download key, which is how isRunning matches the
    // request to its row.
    request.quality = dl::qualityLabel(source);
    if (season) request.seasonNumber = *season;
    if (episode) request.episodeNumber = *episode;
    bloc->add(std::move(request));
}

QualitySelectorFace::~QualitySelectorFace() = default;

void QualitySelectorFace::setOpen(bool open) {
    if (open == m_open) return;
    m_open = open;
    Q_EMIT openChanged();
}

void QualitySelectorFace::setSelectedTabIndex(int index) {
    // The same index and out-of-range indexes are ignored; with no providers every index is
    // rejected.
    if (index == m_selectedTab || index < 0 || index >= m_providers.size()) return;
    m_selectedTab = index;
    Q_EMIT sourcesChanged();
    refreshRows();
}

// Clears and signals before fetching so the sheet shows loading at once; the raised generation
// makes answers of earlier fetches stale.
void QualitySelectorFace::start() {
    m_loading = true;
    m_sources.clear();
    m_providers.clear();
    m_selectedTab = 0;
    Q_EMIT sourcesChanged();
    refreshRows();
    static_cast<void>(fetch(++m_generation));
}

QCoro::Task<void> QualitySelectorFace::fetch(int generation) {
    const QualitySelectorHooks hooks = QualitySelectorHooks::current();
    // The face may be destroyed while the fetch is awaited, so after the await it is reached only
    // through this guarded pointer.
    QPointer<QualitySelectorFace> self(this);
    QList<MovieBoxSource> sources;
    // A throwing fetch is logged and leaves the list empty, so the sheet still leaves loading with
    // no rows.
    try {
        sources = co_await hooks.fetchSources(m_item.id(), m_item.mediaType(), season(), episode());
    } catch (const std::exception &e) {
        qCDebug(lcQualitySelector) << "[QualitySelectorSheet] Fetching sources failed:" << e.what();
    }
    // A sheet that closed, or opened again since, takes nothing from this answer.
    if (!self || !self->m_open || generation != self->m_generation) co_return;
    self->m_sources = dl::offerable(sources);
    self->m_providers = dl::providerTabs(self->m_sources);
    // A fresh answer always returns to the first provider tab.
    self->m_selectedTab = 0;
    self->m_loading = false;
    Q_EMIT self->sourcesChanged();
    self->refreshRows();
}

QString QualitySelectorFace::keyOf(const MovieBoxSource &source) const {
    return downloadKey(m_item.id(), dl::qualityLabel(source), m_season, m_episode);
}

void QualitySelectorFace::refreshRows() {
    // An index outside the tabs selects an empty provider name.
    const QString selected = m_selectedTab >= 0 && m_selectedTab < m_providers.size() ? m_providers[m_selectedTab]
                                                                                     : QString();
    QList<QVariantMap> rows;
    for (const MovieBoxSource &source : dl::sourcesOf(m_sources, selected)) {
        const QString key = keyOf(source);
        rows.append({{QStringLiteral("key"), key},
                     {QStringLiteral("source"), source.url},
                     {QStringLiteral("qualityLabel"), dl::qualityLabel(source)},
                     {QStringLiteral("formatLine"), dl::formatLine(source)},
                     {QStringLiteral("downloading"), isRunning(key)}});
    }
    m_rows.setRows(rows);
}

// Rebuilds the same list refreshRows shows so that the row index points at the tapped source.
void QualitySelectorFace::choose(int row) {
    const QString selected = m_selectedTab >= 0 && m_selectedTab < m_providers.size() ? m_providers[m_selectedTab]
                                                                                     : QString();
    const QList<MovieBoxSource> shown = dl::sourcesOf(m_sources, selected);
    if (row < 0 || row >= shown.size()) return;
    const MovieBoxSource source = shown[row];
    // A quality already downloading emits alreadyDownloading and skips the advertisement and the
    // request.
    if (isRunning(keyOf(source))) {
        Q_EMIT alreadyDownloading();
        return;
    }
    static_cast<void>(request(source));
}

// The source is taken by value because the coroutine outlives the call.
QCoro::Task<void> QualitySelectorFace::request(MovieBoxSource source) {
    const QualitySelectorHooks hooks = QualitySelectorHooks::current();
    const ViewContext viewContext(m_view.data());
    QPointer<QualitySelectorFace> self(this);
    // The advertisement runs only when "show_ads" is on (off by default); its answer is ignored,
    // only the sheet still being open and the view mounted afterwards matter.
    if (hooks.featureEnabled(QStringLiteral("show_ads"), false)) co_await hooks.adGate(viewContext);
    if (!self || !self->m_open || !viewContext.mounted()) {
        qCDebug(lcQualitySelector) << "[QualitySelectorSheet] The sheet closed during the advertisement; no download";
        co_return;
    }
    // Title, season and episode are read before the sheet closes and before the permission wait,
    // so the request uses the tapped values even if the face is gone by then.
    const MediaListModel item = self->m_item;
    const std::optional<int> season = self->season();
    const std::optional<int> episode = self->episode();
    Q_EMIT self->closeRequested();
    co_await hooks.requestPermission();
    const QString title = dl::downloadTitle(item.title().value_or(QString()), item.mediaType() == QLatin1String("tv"),
                                            season, episode);
    // Called even when the face was destroyed during the permission wait.
    sendDownloadRequest(item, title, source, season, episode);
    // The confirmation goes to the page, and only while it is still there.
    if (self) Q_EMIT self->downloadStarted();
}
