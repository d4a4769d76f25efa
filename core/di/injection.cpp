#include "core/di/injection.h"

#include "core/api/api_client.h"
#include "core/di/service_locator.h"
#include "features/analytics/data/analytics_api_service.h"
#include "features/analytics/data/analytics_repository.h"
#include "features/settings/data/settings_repository.h"
#include "features/settings/presentation/settings_bloc.h"

namespace {

void registerSingletons() {
    sl.registerLazySingleton<ApiClient>([] { return std::make_shared<ApiClient>(); });
    sl.registerLazySingleton<AnalyticsApiService>(
        [] { return std::make_shared<AnalyticsApiService>(sl.get<ApiClient>()); });
    sl.registerLazySingleton<AnalyticsRepository>(
        [] { return std::make_shared<AnalyticsRepository>(sl.get<AnalyticsApiService>()); });
    sl.registerLazySingleton<SettingsRepository>([] { return std::make_shared<SettingsRepository>(); });
}

void registerFactories() {
    sl.registerFactory<SettingsBloc>([] { return std::make_shared<SettingsBloc>(sl.get<SettingsRepository>()); });
}

}  // namespace

QCoro::Task<> initDependencies() {
    registerSingletons();
    registerFactories();
    co_return;
}
