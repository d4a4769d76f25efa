/*
 * Runs the source chooser's side of a play choice. ServerSelectorFace reads two feature flags and
 * mirrors the StreamingServerBloc's servers into keyed rows. Each choose* entry point funnels into
 * choose(), which sends a play-start event, waits on the advertisement gate, optionally takes the
 * stored resume position, asks the view to close, records history and pushes a route. Every effect
 * outside the face goes through ServerSelectorHooks::current(), which answers either defaults
 * built once or a replacement installed by setForTesting. TvServerSelectorDialog holds the two
 * static history helpers, and m_chosen limits a face to one choice.
 */
#include "features/player/presentation/server_selector_face.h"

#include "core/di/service_locator.h"
#include "core/router/player_params.h"
#include "core/router/app_router.h"
#include "core/router/routes.h"
#include "core/time/app_clock.h"
#include "features/ad_manager/presentation/ad_helper.h"
#include "features/analytics/data/analytics_repository.h"
#include "features/feature_flag/presentation/feature_flag_extension.h"
#include "features/library/presentation/library_bloc.h"
#include "features/streaming_server/presentation/streaming_server_bloc.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSourceChooser, "zentaphor.player.chooser")

namespace {

// A function-local static holds the test replacement; while it is empty, current() falls back to
// the defaults.
std::optional<ServerSelectorHooks> &replacedHooks() {
    static std::optional<ServerSelectorHooks> hooks;
    return hooks;
}

// Wraps AdHelper::show so it fits the adGate signature; the context is moved into the coroutine
// frame, which must own it across the suspension.
QCoro::Task<std::optional<bool>> defaultAdGate(ViewContext context) {
    co_return co_await AdHelper::show(std::move(context));
}

// Answers nullopt when the view's providers have no LibraryBloc, so withStoredResume then works
// from the item's own position.
QCoro::Task<std::optional<MediaListModel>> defaultStored(ViewContext context, qint64 mediaId) {
    const std::shared_ptr<LibraryBloc> library = context.read<LibraryBloc>();
    if (!library) co_return std::nullopt;
    std::optional<MediaListModel> record = co_await library->storedRecord(mediaId);
    co_return record;
}

}  // namespace

ServerSelectorHooks ServerSelectorHooks::defaults() {
    ServerSelectorHooks h;
    h.featureEnabled = [](const ViewContext &context, const QString &key, bool defaultValue) {
        return FeatureFlagExtension::isFeatureEnabled(context, key, defaultValue);
    };
    // Any exception from the service lookup or from building the event is only logged at debug
    // level, so a failed analytics call never stops the choice.
    h.sendPlayStart = [](const QString &mediaId, const QString &mediaType, const QString &serverId) {
        try {
            // Not awaited; the repository swallows its own failures.
            static_cast<void>(sl.get<AnalyticsRepository>()->sendEvent(
                AnalyticsEvent::playStart, AnalyticsEventDetails{mediaId, mediaType, std::nullopt, serverId}));
        } catch (const std::exception &e) {
            qCDebug(lcSourceChooser) << "[ServerSelector] play_start not sent:" << e.what();
        }
    };
    h.adGate = defaultAdGate;
    // Without a LibraryBloc in the view's providers, the record is silently dropped.
    h.record = [](const ViewContext &context, const MediaListModel &record) {
        if (const auto library = context.read<LibraryBloc>()) library->add(LibraryProgressUpdated{record});
    };
    h.stored = defaultStored;
    h.push = [](const QString &location, const QVariant &extra) { AppRouter::instance()->push(location, extra); };
    h.now = [] { return AppClock::now(); };
    return h;
}

// The defaults are built once on the first call, and a test replacement wins whenever one is set.
// choose() copies the result, so a replacement or reset while it is suspended cannot leave it
// holding a reference into destroyed storage.
const ServerSelectorHooks &ServerSelectorHooks::current() {
    static const ServerSelectorHooks fallback = defaults();
    return replacedHooks() ? *replacedHooks() : fallback;
}

// Each empty member is filled from a fresh defaults(), so current() never hands out an empty
// std::function; for example, a test that sets only push still gets the real feature flags and
// clock.
void ServerSelectorHooks::setForTesting(ServerSelectorHooks hooks) {
    const ServerSelectorHooks d = defaults();
    if (!hooks.featureEnabled) hooks.featureEnabled = d.featureEnabled;
    if (!hooks.sendPlayStart) hooks.sendPlayStart = d.sendPlayStart;
    if (!hooks.adGate) hooks.adGate = d.adGate;
    if (!hooks.record) hooks.record = d.record;
    if (!hooks.stored) hooks.stored = d.stored;
    if (!hooks.push) hooks.push = d.push;
    if (!hooks.now) hooks.now = d.now;
    replacedHooks() = std::move(hooks);
}

void ServerSelectorHooks::resetForTesting() { replacedHooks().reset(); }

// The fixed progress of 0.1 marks the title as started, and the time comes from the now hook so
// tests can control it. The built record is returned even when there is no library to receive it.
MediaListModel TvServerSelectorDialog::_recordToHistory(const ViewContext &context, const MediaListModel &item,
                                                         std::optional<qint64> season, std::optional<qint64> episode) {
    MediaListModel::Changes changes;
    changes.progress = 0.1;
    changes.lastWatchedAt = ServerSelectorHooks::current().now();
    changes.seasonNumber = season;
    changes.episodeNumber = episode;
    const MediaListModel record = item.copyWith(changes);
    ServerSelectorHooks::current().record(context, record);
    return record;
}

MediaListModel TvServerSelectorDialog::withStoredResume(const MediaListModel &item,
                                                        const std::optional<MediaListModel> &stored,
                                                        std::optional<qint64> season, std::optional<qint64> episode) {
    // An explicit season or episode wins over the item's own. For example, an item at S1E3 with
    // season 2 and episode 1 chosen is matched against S2E1.
    const std::optional<qint64> chosenSeason = season ? season : item.seasonNumber();
    const std::optional<qint64> chosenEpisode = episode ? episode : item.episodeNumber();
    const auto ofTheEpisode = [&](const MediaListModel &m) {
        return m.seasonNumber() == chosenSeason && m.episodeNumber() == chosenEpisode;
    };
    MediaListModel::Fields fields = item.fields();
    // The stored position is used only for the same id and media type, the chosen episode and a
    // positive position. Stored S2E1 at 120000 ms resumes there. With no usable record, an item at
    // S1E3 and 50000 ms, played as S2E1, drops to 0. A film with no season or episode keeps its
    // own position.
    if (stored && stored->id() == item.id() && stored->mediaType() == item.mediaType() && ofTheEpisode(*stored) &&
        stored->lastPositionMs() > 0)
        fields.lastPositionMs = stored->lastPositionMs();
    else if ((item.seasonNumber() || item.episodeNumber()) && !ofTheEpisode(item))
        fields.lastPositionMs = 0;  // the item's position is another episode's
    return MediaListModel(fields);
}

// Rows are keyed on the "key" role; follow() appends the row index to each key, so two servers
// with the same id still get distinct keys.
ServerSelectorFace::ServerSelectorFace(QObject *parent)
    : TitleTargetFace(parent), m_webPlayers({"key", "name", "badge"}, "key") {}

ServerSelectorFace::~ServerSelectorFace() = default;

// Must run after the view is set, because context() reads m_view. true is the default handed to
// each flag lookup, and one flagsChanged covers both flags.
void ServerSelectorFace::start() {
    const ServerSelectorHooks &hooks = ServerSelectorHooks::current();
    m_showNative = hooks.featureEnabled(context(), QStringLiteral("server_1_player"), true);
    m_showServer = hooks.featureEnabled(context(), QStringLiteral("server_2_player"), true);
    Q_EMIT flagsChanged();
    follow(context().read<StreamingServerBloc>());
}

// Applies the current state at once and then every later one. m_bloc keeps the bloc alive and
// m_subscription keeps the listener for the face's lifetime. Servers [a, a] become keys "a#0" and
// "a#1".
void ServerSelectorFace::follow(const std::shared_ptr<StreamingServerBloc> &bloc) {
    m_bloc = bloc;
    const auto apply = [this](const StreamingServerState &state) {
        m_loading = state.isLoading;
        m_players = state.servers;
        QList<QVariantMap> rows;
        for (qsizetype i = 0; i < m_players.size(); ++i)
            rows.append({{QStringLiteral("key"), m_players[i].id + QLatin1Char('#') + QString::number(i)},
                         {QStringLiteral("name"), m_players[i].name},
                         {QStringLiteral("badge"), m_players[i].badge}});
        m_webPlayers.setRows(rows);
        Q_EMIT webPlayersChanged();
    };
    // Without a bloc, the rows are rebuilt from a default-constructed state and nothing is
    // subscribed.
    if (!bloc) {
        apply(StreamingServerState{});
        return;
    }
    apply(bloc->state());
    m_subscription = bloc->listen(apply);
}

void ServerSelectorFace::setTelevision(bool television) {
    if (m_television == television) return;
    m_television = television;
    Q_EMIT televisionChanged();
}

// Season and episode are captured by value, so the route lambda does not read the face after
// choose() suspends. The native row records history and resumes from the stored record.
void ServerSelectorFace::chooseNative() {
    const std::optional<qint64> season = m_season;
    const std::optional<qint64> episode = m_episode;
    static_cast<void>(choose(QStringLiteral("native"), [season, episode](const MediaListModel &item) {
        return Routes::movieBoxPlayer(PlayerParams::forChoice(item, season, episode));
    }, true));
}

void ServerSelectorFace::chooseServer() {
    const std::optional<qint64> season = m_season;
    const std::optional<qint64> episode = m_episode;
    // On a television, the server row builds television params and neither records history nor
    // resumes. Elsewhere it behaves like the native row, but with the player route.
    if (m_television)
        static_cast<void>(choose(QStringLiteral("server_2"), [season, episode](const MediaListModel &item) {
            return Routes::player(PlayerParams::forTelevisionServer(item, season, episode));
        }, false));
    else
        static_cast<void>(choose(QStringLiteral("server_2"), [season, episode](const MediaListModel &item) {
            return Routes::player(PlayerParams::forChoice(item, season, episode));
        }, true));
}

void ServerSelectorFace::chooseWebPlayer(int index) {
    // An out-of-range index is ignored. The page address is built now from the current item, and
    // the player's name is sent as the server id for analytics.
    if (index < 0 || index >= m_players.size()) return;
    const StreamingServer &player = m_players[index];
    const QString address = player.pageUrl(m_item.id(), m_item.mediaType(), season(), episode());
    static_cast<void>(choose(player.name, [address](const MediaListModel &) { return Routes::embedPlayer(address); },
                             false));
}

QCoro::Task<void> ServerSelectorFace::choose(QString serverId,
                                             std::function<RouteTarget(const MediaListModel &)> target,
                                             bool recordHistory) {
    // One choice per chooser: a second click or key while the advertisement gate waits starts no second player.
    if (m_chosen) {
        qCDebug(lcSourceChooser) << "[ServerSelector] A source was already chosen; this choice is ignored";
        co_return;
    }
    // Set before the first suspension, so a second call made while adGate waits sees it. It is
    // never cleared, so a face serves exactly one choice.
    m_chosen = true;
    // Everything used after the awaits is copied into the coroutine frame, because the face is a
    // child of its view and may be destroyed while suspended.
    const ServerSelectorHooks hooks = ServerSelectorHooks::current();
    const ViewContext viewContext = context();
    const MediaListModel item = m_item;
    const std::optional<qint64> season = m_season;
    const std::optional<qint64> episode = m_episode;
    QPointer<ServerSelectorFace> self(this);

    hooks.sendPlayStart(QString::number(item.id()), item.mediaType(), serverId);
    // (A light haptic tap: nothing on this platform.)
    co_await hooks.adGate(viewContext);
    // Both the view and the face must still exist. If either is gone, nothing plays and no history
    // is written, although play_start was already sent.
    if (!viewContext.mounted() || !self) {
        qCDebug(lcSourceChooser) << "[ServerSelector] The chooser closed during the advertisement; nothing plays";
        co_return;
    }
    MediaListModel playing = item;
    if (recordHistory) {
        // Only history-recording rows read the stored record, and that second suspension needs the
        // same liveness check.
        const std::optional<MediaListModel> stored = co_await hooks.stored(viewContext, item.id());
        if (!viewContext.mounted() || !self) {
            qCDebug(lcSourceChooser) << "[ServerSelector] The chooser closed meanwhile; nothing plays";
            co_return;
        }
        playing = TvServerSelectorDialog::withStoredResume(item, stored, season, episode);
    }
    // closeRequested goes out before history and navigation, since the opener connects it to the
    // chooser's close(). The steps after it use only the copies held in the frame.
    Q_EMIT self->closeRequested();
    // The resumed item is what gets recorded, so the history entry keeps the position playback
    // starts from.
    if (recordHistory) TvServerSelectorDialog::_recordToHistory(viewContext, playing, season, episode);
    const RouteTarget to = target(playing);
    hooks.push(to.location, to.extra);
}
