#pragma once

#include "core/bloc/bloc.h"
#include "core/services/serial_gate.h"
#include "features/library/data/library_repository.h"
#include "features/playlist/data/playlist_repository.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <variant>

struct LibraryLoadRequested {};
struct LibraryItemRemoved {
    qint64 mediaId = 0;
};
struct LibraryProgressUpdated {
    MediaListModel media;
};
struct LibraryProgressTick {
    qint64 mediaId = 0;
    double progress = 0.0;
    qint64 positionMs = 0;
    std::optional<qint64> seasonNumber;
    std::optional<qint64> episodeNumber;
};
struct LibraryHistoryCleared {};
// Reads the history and folders again without a loading state (a player page closed after its reports).
struct LibraryReloadRequested {};
struct PlaylistCreated {
    QString title;
    QString iconName;
};
struct PlaylistMediaToggled {
    QString playlistId;
    MediaListModel media;
};
struct PlaylistDeleted {
    QString playlistId;
};

using LibraryEvent = std::variant<LibraryLoadRequested, LibraryItemRemoved, LibraryProgressUpdated,
                                  LibraryProgressTick, LibraryHistoryCleared, PlaylistCreated,
                                  PlaylistMediaToggled, PlaylistDeleted, LibraryReloadRequested>;

struct LibraryInitial {};
struct LibraryLoading {};
struct LibraryLoaded {
    QList<MediaListModel> history;    // latest last watched first
    QList<PlaylistModel> playlists;   // in the folder store's key order
};
struct LibraryError {
    QString message;
};
using LibraryState = std::variant<LibraryInitial, LibraryLoading, LibraryLoaded, LibraryError>;

// The application-wide holder of the watch history and the custom folders. Every event but the progress tick
// ends by reading the history, then the folders, and emitting both; ticks move the stored record on and emit
// nothing. Handlers run one at a time in arrival order (ticks included), so a reload never emits after a later
// one and a tick never overwrites a later saveProgress of the same title.
class LibraryBloc : public Bloc<LibraryEvent, LibraryState> {
public:
    // `playlists` for tests; by default the holder makes its own folder store.
    explicit LibraryBloc(std::shared_ptr<LibraryRepository> repository,
                         std::shared_ptr<PlaylistRepository> playlists = nullptr, QObject *parent = nullptr);

    // The title's stored history record once every event added before has been handled (reports included); none
    // when there is none.
    QCoro::Task<std::optional<MediaListModel>> storedRecord(qint64 mediaId);

private:
    Handler _onLoadRequested(LibraryLoadRequested event);
    Handler _onItemRemoved(LibraryItemRemoved event);
    Handler _onProgressUpdated(LibraryProgressUpdated event);
    Handler _onProgressTick(LibraryProgressTick event);
    Handler _onHistoryCleared(LibraryHistoryCleared event);
    Handler _onPlaylistCreated(PlaylistCreated event);
    Handler _onPlaylistMediaToggled(PlaylistMediaToggled event);
    Handler _onPlaylistDeleted(PlaylistDeleted event);
    Handler _onReloadRequested(LibraryReloadRequested event);
    // Runs the store call, then the reload, inside the gate; LibraryError with `failureText` when either raises.
    template<typename Call>
    Handler _changeThenReload(Call call, const char *failureText);
    // Reads the history, then the folders, and emits them; raises what the stores raise.
    Handler _reload();

    std::shared_ptr<LibraryRepository> m_libraryRepository;
    std::shared_ptr<PlaylistRepository> m_playlistRepository;
    // Shared with every running handler, so it outlives the holder while one of them still waits at it.
    std::shared_ptr<SerialGate> m_gate = std::make_shared<SerialGate>();
};
