/*
 * Handles the home events. Load and refresh fetch the four rows and then the watch history, and
 * build a HomeLoaded. Genre selection and continue-watching updates change a loaded state only. A
 * failed load or refresh becomes HomeError carrying errorMessage's text, while a failed update
 * leaves the state as it was.
 */
#include "features/home/presentation/home_bloc.h"

namespace {

HomeLoaded loadedFrom(HomeData data, const QList<MediaListModel> &history) {
    return home_rules::loadedFrom(std::move(data.trending), std::move(data.indiaTopMovies),
                                  std::move(data.popularMovies), std::move(data.popularSeries),
                                  home_rules::selectContinueWatching(history));
}

HomeLoaded withContinueWatching(const HomeLoaded &state, const QList<MediaListModel> &history) {
    HomeLoaded::Changes changes;
    // Only continueWatching is set in Changes, so copyWith keeps the rows and the selected genre.
    changes.continueWatching = home_rules::selectContinueWatching(history);
    return state.copyWith(std::move(changes));
}

HomeState loadingState() { return HomeLoading{}; }
HomeState errorState(std::exception_ptr error) { return HomeError{HomeBloc::errorMessage(std::move(error))}; }

}  // namespace

HomeBloc::HomeBloc(std::shared_ptr<HomeRepository> homeRepository,
                   std::shared_ptr<LibraryRepository> libraryRepository, QObject *parent)
    : Bloc(HomeInitial{}, parent),
      m_homeRepository(std::move(homeRepository)),
      m_libraryRepository(std::move(libraryRepository)) {
    on<HomeLoadRequested>(&HomeBloc::_onLoadRequested);
    on<HomeRefreshRequested>(&HomeBloc::_onRefreshRequested);
    on<HomeGenreSelected>(&HomeBloc::_onGenreSelected);
    on<HomeUpdateContinueWatchingRequested>(&HomeBloc::_onUpdateContinueWatching);
}

QString HomeBloc::errorMessage(std::exception_ptr error) {
    try {
        // Rethrowing is how the exception's type is inspected. Anything that is not a
        // HomeMessageError, including the runtime_error for an unreadable error body, gets
        // kGenericError.
        std::rethrow_exception(error);
    } catch (const HomeMessageError &e) {
        return e.message();
    } catch (...) {
    }
    return QString::fromLatin1(kGenericError);
}

Handler HomeBloc::_onLoadRequested(HomeLoadRequested) {
    emit(loadingState());
    std::exception_ptr failure;
    try {
        HomeData data = co_await m_homeRepository->getHomeData();
        // A failing history read fails the whole load, even when all four rows arrived.
        const QList<MediaListModel> history = co_await m_libraryRepository->fetchLibraryItems();
        emit(loadedFrom(std::move(data), history));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) emit(errorState(failure));
}

Handler HomeBloc::_onRefreshRequested(HomeRefreshRequested) {
    std::exception_ptr failure;
    try {
        HomeData data = co_await m_homeRepository->getHomeData();
        const QList<MediaListModel> history = co_await m_libraryRepository->fetchLibraryItems();
        std::optional<qint64> genre;
        // Read after both awaits. From any state other than HomeLoaded no genre is reapplied, so
        // the refreshed rows come back unfiltered.
        if (const auto *current = std::get_if<HomeLoaded>(&state())) genre = current->selectedGenreId;
        HomeLoaded fresh = loadedFrom(std::move(data), history);
        emit(genre ? home_rules::applyGenre(fresh, genre) : std::move(fresh));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) emit(errorState(failure));
}

void HomeBloc::_onGenreSelected(const HomeGenreSelected &event) {
    // A genre chosen while loading or after an error is dropped, not remembered.
    if (const auto *current = std::get_if<HomeLoaded>(&state())) emit(home_rules::applyGenre(*current, event.genreId));
}

Handler HomeBloc::_onUpdateContinueWatching(HomeUpdateContinueWatchingRequested) {
    // Skips the history read entirely when nothing is loaded.
    if (!std::holds_alternative<HomeLoaded>(state())) co_return;
    try {
        const QList<MediaListModel> history = co_await m_libraryRepository->fetchLibraryItems();
        // The state is read again after the await, so an update that lands after a failed refresh
        // emits nothing.
        if (const auto *current = std::get_if<HomeLoaded>(&state())) emit(withContinueWatching(*current, history));
    } catch (...) {
        // The state stays as it is.
    }
}
