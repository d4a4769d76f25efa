#include "features/library/presentation/library_bloc.h"

namespace {

LibraryState loadingState() { return LibraryLoading{}; }
LibraryState loadedState(QList<MediaListModel> history) { return LibraryLoaded{std::move(history)}; }
LibraryState errorState(const char *message) { return LibraryError{QString::fromLatin1(message)}; }

}  // namespace

LibraryBloc::LibraryBloc(std::shared_ptr<LibraryRepository> repository, QObject *parent)
    : Bloc(LibraryInitial{}, parent), _libraryRepository(std::move(repository)) {
    on<LibraryLoadRequested>(&LibraryBloc::_onLoadRequested);
    on<LibraryItemRemoved>(&LibraryBloc::_onItemRemoved);
    on<LibraryProgressUpdated>(&LibraryBloc::_onProgressUpdated);
    on<LibraryProgressTick>(&LibraryBloc::_onProgressTick);
    on<LibraryHistoryCleared>(&LibraryBloc::_onHistoryCleared);
}

Handler LibraryBloc::_reload(const char *failureText) {
    bool failed = false;
    try {
        QList<MediaListModel> history = co_await _libraryRepository->fetchLibraryItems();
        emit(loadedState(std::move(history)));
    } catch (...) {
        failed = true;
    }
    if (failed) emit(errorState(failureText));
}

Handler LibraryBloc::_onLoadRequested(LibraryLoadRequested) {
    emit(loadingState());
    co_await _reload("Failed to load library history.");
}

Handler LibraryBloc::_onItemRemoved(LibraryItemRemoved event) {
    co_await _libraryRepository->removeFromLibrary(event.mediaId);
    co_await _reload("Failed to remove item.");
}

Handler LibraryBloc::_onProgressUpdated(LibraryProgressUpdated event) {
    co_await _libraryRepository->saveProgress(event.media);
    co_await _reload("Failed to update progress.");
}

Handler LibraryBloc::_onProgressTick(LibraryProgressTick event) {
    co_await _libraryRepository->updateProgressById(event.mediaId, event.progress, event.positionMs,
                                                    event.seasonNumber, event.episodeNumber);
}

Handler LibraryBloc::_onHistoryCleared(LibraryHistoryCleared) {
    co_await _libraryRepository->clearLibrary();
    co_await _reload("Failed to clear history.");
}
