/*
 * Fills the service locator `sl` with two kinds of entries. Repositories, the API service and
 * AdCubit are lazy singletons, built at their first look-up and kept for the process. State
 * holders are factories that build a new holder at every look-up over those shared singletons.
 * Registering only stores the lambdas, and the sl.get calls inside them run at look-up, so a type
 * need only be registered before its first look-up, not before the types that depend on it.
 */
#include "app/injection.h"

#include "core/api/api_client.h"
#include "core/di/service_locator.h"
#include "features/analytics/data/analytics_api_service.h"
#include "features/downloads/data/downloads_repository.h"
#include "features/downloads/presentation/downloads_bloc.h"
#include "features/analytics/data/analytics_repository.h"
#include "features/ad_manager/data/ad_repository.h"
#include "features/ad_manager/presentation/ad_cubit.h"
#include "features/feature_flag/data/feature_flag_repository.h"
#include "features/feature_flag/presentation/feature_flag_bloc.h"
#include "features/genre_media/data/genre_media_repository.h"
#include "features/genre_media/presentation/genre_media_bloc.h"
#include "features/home/data/home_repository.h"
#include "features/home/presentation/home_bloc.h"
#include "features/library/data/library_repository.h"
#include "features/library/presentation/library_bloc.h"
#include "features/live_sports/data/repositories/live_sports_repository.h"
#include "features/live_sports/presentation/bloc/live_sports_bloc.h"
#include "features/media_details/data/repositories/media_details_repository.h"
#include "features/media_details/presentation/bloc/media_details_bloc.h"
#include "features/network_media/data/network_media_repository.h"
#include "features/network_media/presentation/network_media_bloc.h"
#include "features/person_details/data/repositories/person_details_repository.h"
#include "features/person_details/presentation/bloc/person_details_bloc.h"
#include "features/watchlist/data/watchlist_repository.h"
#include "features/watchlist/presentation/watchlist_bloc.h"
#include "features/network/presentation/network_bloc.h"
#include "features/search/data/search_repository.h"
#include "features/search/presentation/search_bloc.h"
#include "features/settings/data/settings_repository.h"
#include "features/settings/presentation/settings_bloc.h"
#include "features/moviebox_player/data/moviebox_streaming_repository.h"
#include "features/player/data/streaming_repository.h"
#include "features/streaming_server/data/streaming_server_repository.h"
#include "features/streaming_server/presentation/streaming_server_bloc.h"
#include "features/moviebox_player/presentation/moviebox_player_bloc.h"
#include "features/player/presentation/player_bloc.h"

namespace {

// Lazy singletons, in registration order. "Own client": a new ApiClient that only that repository holds;
// the first ApiClient is the shared one.
void registerSingletons() {
    // The one shared client, made at its first look-up. Only the registrations that call
    // sl.get<ApiClient>() use it: the analytics service, HomeRepository, LiveSportsRepository and
    // MediaDetailsRepository.
    sl.registerLazySingleton<ApiClient>([] { return std::make_shared<ApiClient>(); });
    sl.registerLazySingleton<AnalyticsApiService>(
        [] { return std::make_shared<AnalyticsApiService>(sl.get<ApiClient>()); });
    // Looking up the repository builds the analytics service first and, through it, the shared
    // ApiClient if neither exists yet.
    sl.registerLazySingleton<AnalyticsRepository>(
        [] { return std::make_shared<AnalyticsRepository>(sl.get<AnalyticsApiService>()); });
    sl.registerLazySingleton<HomeRepository>([] { return std::make_shared<HomeRepository>(sl.get<ApiClient>()); });
    // make_shared here gives this repository a client no other type holds; it is created once,
    // when the singleton itself is first built.
    sl.registerLazySingleton<PersonDetailsRepository>(
        [] { return std::make_shared<PersonDetailsRepository>(std::make_shared<ApiClient>()); });
    sl.registerLazySingleton<SearchRepository>(
        [] { return std::make_shared<SearchRepository>(std::make_shared<ApiClient>()); });
    sl.registerLazySingleton<GenreMediaRepository>(
        [] { return std::make_shared<GenreMediaRepository>(std::make_shared<ApiClient>()); });
    // These four repositories take no client; the other four below are ones whose constructors
    // take none either.
    sl.registerLazySingleton<WatchlistRepository>([] { return std::make_shared<WatchlistRepository>(); });
    sl.registerLazySingleton<LibraryRepository>([] { return std::make_shared<LibraryRepository>(); });
    sl.registerLazySingleton<DownloadsRepository>([] { return std::make_shared<DownloadsRepository>(); });
    sl.registerLazySingleton<SettingsRepository>([] { return std::make_shared<SettingsRepository>(); });
    sl.registerLazySingleton<FeatureFlagRepository>(
        [] { return std::make_shared<FeatureFlagRepository>(std::make_shared<ApiClient>()); });
    sl.registerLazySingleton<AdRepository>([] { return std::make_shared<AdRepository>(std::make_shared<ApiClient>()); });
    sl.registerLazySingleton<NetworkMediaRepository>(
        [] { return std::make_shared<NetworkMediaRepository>(std::make_shared<ApiClient>()); });
    // The advertisement links are fetched once per process, starting at the first look-up.
    sl.registerLazySingleton<AdCubit>([] {
        // The fetch starts before the cubit is returned, so the first caller receives a cubit
        // whose request is already under way.
        auto cubit = std::make_shared<AdCubit>(sl.get<AdRepository>());
        // The result of fetchAds is discarded on purpose; the cast marks that it is not awaited
        // here.
        static_cast<void>(cubit->fetchAds());
        return cubit;
    });
    // Shares the common client rather than owning one.
    sl.registerLazySingleton<LiveSportsRepository>(
        [] { return std::make_shared<LiveSportsRepository>(sl.get<ApiClient>()); });
    // Playback sources, each with its own client.
    sl.registerLazySingleton<StreamingRepository>(
        [] { return std::make_shared<StreamingRepository>(std::make_shared<ApiClient>()); });
    // Each playback source builds its own client, so the two player repositories and the server
    // repository share no client with each other or with the rest.
    sl.registerLazySingleton<MovieBoxStreamingRepository>(
        [] { return std::make_shared<MovieBoxStreamingRepository>(std::make_shared<ApiClient>()); });
    sl.registerLazySingleton<StreamingServerRepository>(
        [] { return std::make_shared<StreamingServerRepository>(std::make_shared<ApiClient>()); });
    // Shares the common client.
    sl.registerLazySingleton<MediaDetailsRepository>(
        [] { return std::make_shared<MediaDetailsRepository>(sl.get<ApiClient>()); });
}

// Factories, in registration order: a new state holder at every look-up.
void registerFactories() {
    // A new HomeBloc each time, but its LibraryRepository is the same singleton that every
    // LibraryBloc receives, so both see one library store.
    sl.registerFactory<HomeBloc>(
        [] { return std::make_shared<HomeBloc>(sl.get<HomeRepository>(), sl.get<LibraryRepository>()); });
    // From here on, each look-up yields a fresh bloc. Two pages of the same kind get separate
    // blocs over one repository.
    sl.registerFactory<PersonDetailsBloc>(
        [] { return std::make_shared<PersonDetailsBloc>(sl.get<PersonDetailsRepository>()); });
    sl.registerFactory<SearchBloc>([] { return std::make_shared<SearchBloc>(sl.get<SearchRepository>()); });
    sl.registerFactory<GenreMediaBloc>(
        [] { return std::make_shared<GenreMediaBloc>(sl.get<GenreMediaRepository>()); });
    sl.registerFactory<WatchlistBloc>([] { return std::make_shared<WatchlistBloc>(sl.get<WatchlistRepository>()); });
    sl.registerFactory<LibraryBloc>([] { return std::make_shared<LibraryBloc>(sl.get<LibraryRepository>()); });
    sl.registerFactory<DownloadsBloc>([] { return std::make_shared<DownloadsBloc>(sl.get<DownloadsRepository>()); });
    sl.registerFactory<SettingsBloc>([] { return std::make_shared<SettingsBloc>(sl.get<SettingsRepository>()); });
    sl.registerFactory<FeatureFlagBloc>(
        [] { return std::make_shared<FeatureFlagBloc>(sl.get<FeatureFlagRepository>()); });
    sl.registerFactory<NetworkMediaBloc>(
        [] { return std::make_shared<NetworkMediaBloc>(sl.get<NetworkMediaRepository>()); });
    sl.registerFactory<LiveSportsBloc>(
        [] { return std::make_shared<LiveSportsBloc>(sl.get<LiveSportsRepository>()); });
    // The only factory with no dependencies from the locator.
    sl.registerFactory<NetworkBloc>([] { return std::make_shared<NetworkBloc>(); });
    sl.registerFactory<StreamingServerBloc>(
        [] { return std::make_shared<StreamingServerBloc>(sl.get<StreamingServerRepository>()); });
    // Each media-details route gets its own bloc while all of them share MediaDetailsRepository
    // and, through it, the common ApiClient.
    sl.registerFactory<MediaDetailsBloc>(
        [] { return std::make_shared<MediaDetailsBloc>(sl.get<MediaDetailsRepository>()); });
    sl.registerFactory<MovieBoxPlayerBloc>(
        [] { return std::make_shared<MovieBoxPlayerBloc>(sl.get<MovieBoxStreamingRepository>()); });
    sl.registerFactory<PlayerBloc>([] { return std::make_shared<PlayerBloc>(sl.get<StreamingRepository>()); });
}

}  // namespace

QCoro::Task<> initDependencies() {
    // Singletons are registered before factories. Because nothing is looked up during
    // registration, this order is not needed to resolve dependencies, only to keep the listed
    // order.
    registerSingletons();
    registerFactories();
    // No look-up happens here, so no repository, client or bloc exists when this task finishes;
    // each is built at its first sl.get.
    co_return;
}
