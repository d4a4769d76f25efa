/*
 * Registers the application's services and state holders in the process registry sl. Repositories,
 * the API clients and the ad state holder are lazy singletons; the page blocs are factories that
 * hand out a new instance at each look-up. Each registration only stores a creation function, so
 * the order of the calls here does not decide the order of creation; the first get<T>() builds
 * whatever T looks up. initDependencies runs once before any look-up, since registering a type a
 * second time raises std::invalid_argument.
 */
#include "core/di/injection.h"

#include "core/api/api_client.h"
#include "core/di/service_locator.h"
#include "features/analytics/data/analytics_api_service.h"
#include "features/analytics/data/analytics_repository.h"
#include "features/ad_manager/data/ad_repository.h"
#include "features/ad_manager/presentation/ad_cubit.h"
#include "features/feature_flag/data/feature_flag_repository.h"
#include "features/feature_flag/presentation/feature_flag_bloc.h"
#include "features/network/presentation/network_bloc.h"
#include "features/search/data/search_repository.h"
#include "features/search/presentation/search_bloc.h"
#include "features/settings/data/settings_repository.h"
#include "features/settings/presentation/settings_bloc.h"

namespace {

void registerSingletons() {
    // The one shared ApiClient; only AnalyticsApiService receives it, through the registry.
    sl.registerLazySingleton<ApiClient>([] { return std::make_shared<ApiClient>(); });
    sl.registerLazySingleton<AnalyticsApiService>(
        [] { return std::make_shared<AnalyticsApiService>(sl.get<ApiClient>()); });
    sl.registerLazySingleton<AnalyticsRepository>(
        [] { return std::make_shared<AnalyticsRepository>(sl.get<AnalyticsApiService>()); });
    sl.registerLazySingleton<SearchRepository>(
        [] { return std::make_shared<SearchRepository>(std::make_shared<ApiClient>()); });
    sl.registerLazySingleton<SettingsRepository>([] { return std::make_shared<SettingsRepository>(); });
    sl.registerLazySingleton<FeatureFlagRepository>(
        [] { return std::make_shared<FeatureFlagRepository>(std::make_shared<ApiClient>()); });
    sl.registerLazySingleton<AdRepository>([] { return std::make_shared<AdRepository>(std::make_shared<ApiClient>()); });
    // The advertisement links are fetched once per process, starting at the first look-up.
    sl.registerLazySingleton<AdCubit>([] {
        auto cubit = std::make_shared<AdCubit>(sl.get<AdRepository>());
        // The task that fetchAds returns is discarded: the factory hands back the cubit without
        // awaiting the fetch.
        static_cast<void>(cubit->fetchAds());
        return cubit;
    });
}

void registerFactories() {
    // Every look-up builds a new bloc, while the repository it receives is the shared singleton.
    sl.registerFactory<SearchBloc>([] { return std::make_shared<SearchBloc>(sl.get<SearchRepository>()); });
    sl.registerFactory<SettingsBloc>([] { return std::make_shared<SettingsBloc>(sl.get<SettingsRepository>()); });
    sl.registerFactory<FeatureFlagBloc>(
        [] { return std::make_shared<FeatureFlagBloc>(sl.get<FeatureFlagRepository>()); });
    // Needs nothing from the registry, so each NetworkBloc is built with no arguments.
    sl.registerFactory<NetworkBloc>([] { return std::make_shared<NetworkBloc>(); });
}

}  // namespace

// Completes without suspending: both steps only store creation functions, so no service is built
// here.
QCoro::Task<> initDependencies() {
    registerSingletons();
    registerFactories();
    co_return;
}
