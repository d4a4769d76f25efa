/*
 * Lists the running downloads of one title for the page. It follows the application-wide downloads
 * holder through a DownloadsFace and copies the running downloads out of each loaded state.
 * refresh() filters them by the title id into rows with percent and progress text, and keeps their
 * average. After a loaded state that leaves the title with nothing running, titleCleared is
 * emitted. buttonTap turns the details page's state and this download state into the action of the
 * download button.
 */
#include "features/media_details/presentation/title_downloads_face.h"

#include "features/media_details/presentation/media_details_rules.h"

#include "core/di/app_providers.h"
#include "features/downloads/presentation/downloads_bloc.h"
#include "features/downloads/presentation/downloads_face.h"

namespace {

// The running downloads of a downloads state, in the holder's order; none unless it is DownloadsLoaded.
std::optional<QList<media_details_downloads::RunningRow>> runningOf(const DownloadsState &state) {
    const auto *loaded = std::get_if<DownloadsLoaded>(&state);
    if (!loaded) return std::nullopt;
    QList<media_details_downloads::RunningRow> rows;
    // Entries are taken in the holder's order, each giving its key, title and progress.
    for (const auto &[key, download] : loaded->activeDownloads.entries())
        rows.append({key, download.title, download.progress});
    return rows;
}

}  // namespace

using media_details_downloads::RunningRow;

TitleDownloadsFace::TitleDownloadsFace(QObject *parent)
    : QObject(parent), m_rows({"key", "title", "progress", "percent", "completedText"}, "key", this) {
    follow();
}

// Follows the application-wide holder through its face; without one the title has no downloads.
void TitleDownloadsFace::follow() {
    // Without a holder there are never rows, and cancel does nothing.
    auto bloc = AppProviders::read<DownloadsBloc>();
    if (!bloc) return;
    m_downloads = new DownloadsFace(bloc, false, this);
    // A weak pointer so the connection does not keep the holder alive; states after it is gone are
    // ignored.
    const std::weak_ptr<DownloadsBloc> holder = bloc;
    connect(m_downloads, &StateFace::stateChanged, this, [this, holder] {
        if (const auto b = holder.lock()) {
            const auto running = runningOf(b->state());
            apply(running.has_value(), running.value_or(QList<media_details_downloads::RunningRow>{}));
        }
    });
    const auto running = runningOf(bloc->state());
    // The first read passes false, so opening the page never emits titleCleared.
    apply(running.has_value(), running.value_or(QList<media_details_downloads::RunningRow>{}), false);
}

void TitleDownloadsFace::cancel(const QString &key) {
    if (m_downloads) m_downloads->cancel(key);
}

TitleDownloadsFace::~TitleDownloadsFace() = default;

// A new id rebuilds the rows but never emits titleCleared.
void TitleDownloadsFace::setTitleId(qint64 id) {
    if (id == m_titleId) return;
    m_titleId = id;
    Q_EMIT titleIdChanged();
    refresh();
}

// Looks at all running downloads, not only this title's.
bool TitleDownloadsFace::isRunning(const QString &key) const {
    for (const RunningRow &row : m_running)
        if (row.key == key) return true;
    return false;
}

void TitleDownloadsFace::apply(bool loaded, const QList<RunningRow> &running, bool announce) {
    if (!loaded) return;  // other states change nothing here
    m_running = running;
    refresh();
    // Emitted after every announced loaded state in which the title has nothing running, even when
    // it had nothing before.
    if (announce && !media_details_downloads::isDownloading(m_running, m_titleId)) Q_EMIT titleCleared();
}

void TitleDownloadsFace::refresh() {
    QList<QVariantMap> rows;
    for (const RunningRow &row : media_details_downloads::titleRows(m_running, m_titleId)) {
        const int percent = media_details_downloads::percentage(row.progress);
        rows.append({{QStringLiteral("key"), row.key},
                     {QStringLiteral("title"), row.title},
                     {QStringLiteral("progress"), row.progress},
                     {QStringLiteral("percent"), percent},
                     {QStringLiteral("completedText"),
                      row.progress > 0 ? QString::number(percent) + QStringLiteral("% completed")
                                       : QStringLiteral("Starting...")}});
    }
    m_rows.setRows(rows);
    m_average = media_details_downloads::averageProgress(m_running, m_titleId);
    Q_EMIT rowsChanged();
}

EpisodeAction TitleDownloadsFace::buttonTap(MediaDetailsFace *details) const {
    using Kind = media_details_downloads::DownloadTap::Kind;
    // Without a details page the button does nothing.
    if (!details) return EpisodeAction(EpisodeActionKind::Nothing);
    const MediaDetailsState &state = details->bloc().state();
    const auto *series = std::get_if<SeriesDetailsLoaded>(&state);
    QList<int> numbered;
    // Only seasons numbered above 0 are offered, while the season flag below counts season 0 too.
    for (const SeriesSeason &s : media_details_view::numberedSeasons(state)) numbered.append(int(s.seasonNumber));
    const auto tap = media_details_downloads::downloadTap(downloading(), details->isSeries(), series != nullptr,
                                                          series && !series->details.seasons.isEmpty(), numbered);
    switch (tap.kind) {
    case Kind::ProgressSheet: return EpisodeAction(EpisodeActionKind::Progress);
    case Kind::SourceSheet: return EpisodeAction(EpisodeActionKind::Sources);
    case Kind::EpisodesChooser: return EpisodeAction(EpisodeActionKind::Episodes, *tap.season);
    case Kind::StillLoading: return EpisodeAction(EpisodeActionKind::Loading);
    // Nothing, and any other kind, falls to the final return.
    case Kind::Nothing: break;
    }
    return EpisodeAction(EpisodeActionKind::Nothing);
}
