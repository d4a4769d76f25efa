/*
 * QML face over the shared watchlist bloc: it binds to the bloc, copies each Loaded list into a
 * keyed row model and forwards load and toggle as events. Without a bloc, status stays Initial and
 * every method returns early.
 */
#include "features/watchlist/presentation/watchlist_face.h"

#include "core/bloc/face_status.h"

#include "core/di/app_providers.h"
#include "core/models/media_row.h"

// Takes the application's provided bloc and passes false, so this face never closes a bloc it does
// not own.
WatchlistFace::WatchlistFace(QObject *parent) : WatchlistFace(AppProviders::read<WatchlistBloc>(), false, parent) {}

WatchlistFace::WatchlistFace(std::shared_ptr<WatchlistBloc> bloc, bool closesBloc, QObject *parent)
    : StateFace(parent), m_items(media_row::roles(), "key") {
    // A null bloc leaves m_bloc empty, and every later member checks for that.
    if (!bloc) return;
    m_bloc.emplace(this, std::move(bloc), [this](const WatchlistState &state) { refreshRows(state); }, closesBloc);
    // Fills the rows from the state present at binding time, so a list that is already loaded
    // shows at once.
    refreshRows(m_bloc->state());
}

void WatchlistFace::refreshRows(const WatchlistState &state) {
    const auto *loaded = std::get_if<WatchlistLoaded>(&state);
    // Loading and Error leave the previous rows in place rather than clearing them.
    if (!loaded) return;
    m_items.setRows(media_row::of(loaded->items));
}

LoadStatus::Status WatchlistFace::status() const { return m_bloc ? FaceStatus::of(m_bloc->state().index()) : LoadStatus::Initial; }

QString WatchlistFace::errorMessage() const {
    return m_bloc ? FaceStatus::errorMessage<WatchlistError>(m_bloc->state()) : QString();
}

void WatchlistFace::load() {
    if (m_bloc) m_bloc->holder().add(WatchlistLoadRequested{});
}

void WatchlistFace::toggle(const MediaListModel &media) {
    if (m_bloc) m_bloc->holder().add(WatchlistToggleItem{media});
}

QVariant WatchlistFace::media(qint64 mediaId) const {
    if (!m_bloc) return {};
    const auto *loaded = std::get_if<WatchlistLoaded>(&m_bloc->state());
    if (!loaded) return {};
    // A linear search over the loaded list; the first record with that id wins.
    for (const MediaListModel &item : loaded->items)
        if (item.id() == mediaId) return QVariant::fromValue(item);
    return {};
}
