/*
 * Events and states of the watchlist bloc, and the bloc itself. A toggle carries the whole
 * MediaListModel because the repository stores the full record under its id. A load goes from
 * Loading to Loaded or Error; a toggle moves straight to Loaded or Error.
 */
#pragma once

#include "core/bloc/bloc.h"
#include "features/watchlist/data/watchlist_repository.h"

#include <QList>
#include <QString>

#include <memory>
#include <variant>

struct WatchlistLoadRequested {};
struct WatchlistToggleItem {
    // Stored whole when the title is added; only its id is used when it is removed.
    MediaListModel media;
};
using WatchlistEvent = std::variant<WatchlistLoadRequested, WatchlistToggleItem>;

struct WatchlistInitial {};
struct WatchlistLoading {};
struct WatchlistLoaded {
    QList<MediaListModel> items;  // highest popularity first
};
struct WatchlistError {
    QString message;
};
using WatchlistState = std::variant<WatchlistInitial, WatchlistLoading, WatchlistLoaded, WatchlistError>;

// The application-wide watchlist: loads it and toggles titles in and out of it.
class WatchlistBloc : public Bloc<WatchlistEvent, WatchlistState> {
public:
    explicit WatchlistBloc(std::shared_ptr<WatchlistRepository> repository, QObject *parent = nullptr);

private:
    Handler _onLoadRequested(WatchlistLoadRequested event);
    Handler _onToggleItem(WatchlistToggleItem event);

    std::shared_ptr<WatchlistRepository> m_watchlistRepository;
};
