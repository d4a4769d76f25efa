/*
 * Bloc behind the watchlist. A load emits Loading, then Loaded with the repository's list; a
 * toggle writes through the repository and then rereads, emitting Loaded with no Loading step.
 * Either handler emits an Error state with a fixed message when an exception reaches it.
 */
#include "features/watchlist/presentation/watchlist_bloc.h"

namespace {

WatchlistState loadingState() { return WatchlistLoading{}; }
WatchlistState loadedState(QList<MediaListModel> items) { return WatchlistLoaded{std::move(items)}; }
WatchlistState errorState(const char *message) { return WatchlistError{QString::fromLatin1(message)}; }

}  // namespace

WatchlistBloc::WatchlistBloc(std::shared_ptr<WatchlistRepository> repository, QObject *parent)
    : Bloc(WatchlistInitial{}, parent), m_watchlistRepository(std::move(repository)) {
    on<WatchlistLoadRequested>(&WatchlistBloc::_onLoadRequested);
    on<WatchlistToggleItem>(&WatchlistBloc::_onToggleItem);
}

Handler WatchlistBloc::_onLoadRequested(WatchlistLoadRequested) {
    emit(loadingState());
    bool failed = false;
    try {
        QList<MediaListModel> items = co_await m_watchlistRepository->fetchWatchlist();
        emit(loadedState(std::move(items)));
    } catch (...) {
        failed = true;
    }
    if (failed) emit(errorState("Failed to load watchlist."));
}

// The list is reread after the write, so Loaded shows what the box holds afterwards, also when the
// repository dropped a failed write.
Handler WatchlistBloc::_onToggleItem(WatchlistToggleItem event) {
    bool failed = false;
    try {
        co_await m_watchlistRepository->toggleWatchlist(event.media);
        QList<MediaListModel> items = co_await m_watchlistRepository->fetchWatchlist();
        emit(loadedState(std::move(items)));
    } catch (...) {
        failed = true;
    }
    if (failed) emit(errorState("Failed to update watchlist."));
}
