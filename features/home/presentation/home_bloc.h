#pragma once

#include "core/bloc/bloc.h"
#include "features/home/data/home_repository.h"
#include "features/home/presentation/home_state.h"
#include "features/library/data/library_repository.h"

#include <memory>

// Everything the home page shows: the catalogue rows, the genre filter and continue watching from the watch
// history. Handlers run concurrently; each reads the state current when it emits, so a genre chosen while a
// refresh or update waits stays selected.
class HomeBloc : public Bloc<HomeEvent, HomeState> {
public:
    static constexpr const char *kGenericError = "Something went wrong. Please try again.";

    HomeBloc(std::shared_ptr<HomeRepository> homeRepository, std::shared_ptr<LibraryRepository> libraryRepository,
             QObject *parent = nullptr);

    // The text of a failed load or refresh: a repository's message, otherwise the generic text.
    static QString errorMessage(std::exception_ptr error);

private:
    Handler _onLoadRequested(HomeLoadRequested event);
    Handler _onRefreshRequested(HomeRefreshRequested event);
    void _onGenreSelected(const HomeGenreSelected &event);
    Handler _onUpdateContinueWatching(HomeUpdateContinueWatchingRequested event);

    std::shared_ptr<HomeRepository> m_homeRepository;
    std::shared_ptr<LibraryRepository> m_libraryRepository;
};
