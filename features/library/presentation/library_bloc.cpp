/*
 * Turns library events into store calls and state changes. The constructor binds each event type
 * to one handler. Most handlers go through _changeThenReload, which runs one store call and then
 * _reload, which reads the history, then the folders, and emits LibraryLoaded; any exception
 * becomes LibraryError with a fixed text. A load emits LibraryLoading first, and a progress tick
 * only writes and emits nothing. Each handler and storedRecord holds a pass from the same shared
 * gate while it works, so two of them never interleave.
 */
#include "features/library/presentation/library_bloc.h"

namespace {

LibraryState loadingState() { return LibraryLoading{}; }
// The texts passed in are plain ASCII literals, so reading them as Latin-1 keeps them as written.
LibraryState errorState(const char *message) { return LibraryError{QString::fromLatin1(message)}; }

}  // namespace

// A null `playlists` gets a fresh PlaylistRepository; the library repository is moved in without a
// check.
LibraryBloc::LibraryBloc(std::shared_ptr<LibraryRepository> repository, std::shared_ptr<PlaylistRepository> playlists,
                         QObject *parent)
    : Bloc(LibraryInitial{}, parent),
      m_libraryRepository(std::move(repository)),
      m_playlistRepository(playlists ? std::move(playlists) : std::make_shared<PlaylistRepository>()) {
    // Nine registrations, one for each alternative of LibraryEvent.
    on<LibraryLoadRequested>(&LibraryBloc::_onLoadRequested);
    on<LibraryItemRemoved>(&LibraryBloc::_onItemRemoved);
    on<LibraryProgressUpdated>(&LibraryBloc::_onProgressUpdated);
    on<LibraryProgressTick>(&LibraryBloc::_onProgressTick);
    on<LibraryHistoryCleared>(&LibraryBloc::_onHistoryCleared);
    on<PlaylistCreated>(&LibraryBloc::_onPlaylistCreated);
    on<PlaylistMediaToggled>(&LibraryBloc::_onPlaylistMediaToggled);
    on<PlaylistDeleted>(&LibraryBloc::_onPlaylistDeleted);
    on<LibraryReloadRequested>(&LibraryBloc::_onReloadRequested);
}

// The gate and repository are copied into the coroutine frame before the first suspension, so they
// stay alive if the holder is destroyed while this waits.
QCoro::Task<std::optional<MediaListModel>> LibraryBloc::storedRecord(qint64 mediaId) {
    // Held by the task: the holder may go while it waits at the gate.
    const std::shared_ptr<SerialGate> gate = m_gate;
    const std::shared_ptr<LibraryRepository> repository = m_libraryRepository;
    // The pass is a local, so it is held until co_return; the fetch runs only after every handler
    // that entered the gate earlier has finished.
    const SerialGate::Pass pass = co_await gate->enter();
    std::optional<MediaListModel> record = co_await repository->fetchItem(mediaId);
    co_return record;
}

Handler LibraryBloc::_reload() {
    // History first, then folders; if either call throws, nothing is emitted and the exception
    // reaches the caller's catch.
    QList<MediaListModel> history = co_await m_libraryRepository->fetchLibraryItems();
    QList<PlaylistModel> playlists = co_await m_playlistRepository->fetchPlaylists();
    emit(LibraryLoaded{std::move(history), std::move(playlists)});
}

// `call` must return something co_await can take; the reload runs only when the call did not
// throw.
template<typename Call>
Handler LibraryBloc::_changeThenReload(Call call, const char *failureText) {
    const std::shared_ptr<SerialGate> gate = m_gate;
    const SerialGate::Pass pass = co_await gate->enter();
    bool failed = false;
    try {
        co_await call();
        co_await _reload();
    } catch (...) {
        failed = true;
    }
    // The error is emitted after the try block, replacing whatever state was shown, for example a
    // LibraryLoaded.
    if (failed) emit(errorState(failureText));
}

Handler LibraryBloc::_onLoadRequested(LibraryLoadRequested) {
    const std::shared_ptr<SerialGate> gate = m_gate;
    const SerialGate::Pass pass = co_await gate->enter();
    // Emitted inside the gate, so a loading state never appears in the middle of another handler's
    // reload.
    emit(loadingState());
    bool failed = false;
    try {
        co_await _reload();
    } catch (...) {
        failed = true;
    }
    if (failed) emit(errorState("Failed to load library history."));
}

Handler LibraryBloc::_onItemRemoved(LibraryItemRemoved event) {
    // The lambda captures the repository pointer and the event's fields by value, because it runs
    // later inside the gated coroutine, after this call has returned.
    return _changeThenReload([repository = m_libraryRepository, id = event.mediaId] {
        return repository->removeFromLibrary(id);
    }, "Failed to remove item.");
}

Handler LibraryBloc::_onProgressUpdated(LibraryProgressUpdated event) {
    return _changeThenReload([repository = m_libraryRepository, media = event.media] {
        return repository->saveProgress(media);
    }, "Failed to update progress.");
}

// No reload and no emit: a tick only moves the stored record, so frequent ticks never rebuild the
// lists.
Handler LibraryBloc::_onProgressTick(LibraryProgressTick event) {
    const std::shared_ptr<SerialGate> gate = m_gate;
    const SerialGate::Pass pass = co_await gate->enter();
    try {
        co_await m_libraryRepository->updateProgressById(event.mediaId, event.progress, event.positionMs,
                                                        event.seasonNumber, event.episodeNumber);
    } catch (...) {
        // A tick that fails is dropped; the next one carries the position on.
    }
}

Handler LibraryBloc::_onHistoryCleared(LibraryHistoryCleared) {
    return _changeThenReload([repository = m_libraryRepository] { return repository->clearLibrary(); },
                               "Failed to clear history.");
}

Handler LibraryBloc::_onPlaylistCreated(PlaylistCreated event) {
    return _changeThenReload([repository = m_playlistRepository, title = event.title, icon = event.iconName] {
        return repository->createPlaylist(title, icon);
    }, "Failed to create playlist.");
}

Handler LibraryBloc::_onPlaylistMediaToggled(PlaylistMediaToggled event) {
    return _changeThenReload([repository = m_playlistRepository, id = event.playlistId, media = event.media] {
        return repository->toggleMediaInPlaylist(id, media);
    }, "Failed to update playlist.");
}

Handler LibraryBloc::_onPlaylistDeleted(PlaylistDeleted event) {
    return _changeThenReload([repository = m_playlistRepository, id = event.playlistId] {
        return repository->deletePlaylist(id);
    }, "Failed to delete playlist.");
}

Handler LibraryBloc::_onReloadRequested(LibraryReloadRequested) {
    // A call that does nothing gives a reload through the same gate and error path, without the
    // loading state that _onLoadRequested emits.
    return _changeThenReload([]() -> QCoro::Task<void> { co_return; }, "Failed to load library history.");
}
