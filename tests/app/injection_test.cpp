// The registry table: shared singletons, a new state holder per look-up, and one filling per process.
#include "core/api/api_client.h"
#include "core/constants/env.h"
#include "app/injection.h"
#include "core/di/service_locator.h"
#include "features/ad_manager/data/ad_repository.h"
#include "features/analytics/data/analytics_api_service.h"
#include "features/analytics/data/analytics_repository.h"
#include "features/feature_flag/data/feature_flag_repository.h"
#include "features/genre_media/data/genre_media_repository.h"
#include "features/home/data/home_repository.h"
#include "features/home/presentation/home_bloc.h"
#include "features/live_sports/data/repositories/live_sports_repository.h"
#include "features/network_media/data/network_media_repository.h"
#include "features/person_details/data/repositories/person_details_repository.h"
#include "features/search/data/search_repository.h"
#include "features/search/presentation/search_bloc.h"
#include "features/settings/data/settings_repository.h"
#include "features/settings/presentation/settings_bloc.h"
#include "support/event_loop.h"

#include <gtest/gtest.h>

#include <QCoroTask>

namespace {

// Fills the global registry as start-up does: configuration first, then initDependencies, whose
// task is followed to its end by turning the event loop. An ASSERT failing here returns from this
// helper only; the calling test goes on.
void fillRegistry() {
    // Start-up loads the configuration before the registry is filled.
    Env::loadFromString(QStringLiteral("TMDB_BASE_URL=https://127.0.0.2/3\nBACKEND_URL=https://127.0.0.3\n"));
    bool done = false;
    QCoro::connect(initDependencies(), QCoreApplication::instance(), [&] { done = true; });
    ASSERT_TRUE(testsupport::spinUntil([&] { return done; }));
}

}  // namespace

TEST(Injection, SingletonsAreSharedAndStateHoldersAreNewPerLookUp) {
    // The registry is global to the process and filling it twice throws, so every test empties it
    // before filling and again at its end.
    sl.reset();
    fillRegistry();
    EXPECT_TRUE(sl.isRegistered<ApiClient>());
    EXPECT_EQ(sl.get<AnalyticsRepository>(), sl.get<AnalyticsRepository>());
    EXPECT_EQ(sl.get<SettingsRepository>(), sl.get<SettingsRepository>());
    const auto first = sl.get<SettingsBloc>();
    const auto second = sl.get<SettingsBloc>();
    EXPECT_NE(first, second);
    // A use count of 1 shows the registry keeps no reference to a state holder: `first` is its
    // only owner.
    EXPECT_EQ(first.use_count(), 1);
    sl.reset();
}

TEST(Injection, FillingTwiceNamesTheDuplicateType) {
    sl.reset();
    fillRegistry();
    // The error thrown inside the coroutine is caught there, kept in `error` and rethrown on the
    // test's own stack so the outer catch can read its message; no error fails the ASSERT, and an
    // error of another type escapes the catch and fails the test.
    try {
        bool done = false;
        std::exception_ptr error;
        auto again = [&]() -> QCoro::Task<> {
            try {
                co_await initDependencies();
            } catch (...) {
                error = std::current_exception();
            }
            done = true;
        };
        again();
        ASSERT_TRUE(testsupport::spinUntil([&] { return done; }));
        ASSERT_TRUE(error);
        std::rethrow_exception(error);
    } catch (const std::invalid_argument &e) {
        EXPECT_NE(std::string(e.what()).find("ApiClient"), std::string::npos) << e.what();
    }
    sl.reset();
}

TEST(Injection, NothingIsCreatedUntilLookedUpAndDependenciesComeFirst) {
    sl.reset();
    fillRegistry();
    // Filling registers factories only: nothing exists until looked up, and looking up
    // AnalyticsRepository creates its chain in order, the client first and the repository last.
    EXPECT_TRUE(sl.createdSingletons().isEmpty());
    sl.get<AnalyticsRepository>();
    EXPECT_EQ(sl.createdSingletons(),
              (QStringList{QStringLiteral("ApiClient"), QStringLiteral("AnalyticsApiService"),
                           QStringLiteral("AnalyticsRepository")}));
    sl.reset();
}

TEST(Injection, ClientsAreSharedOrOwnedAsTheTableSays) {
    sl.reset();
    fillRegistry();
    // Which repositories share the single ApiClient and which get one of their own is checked by
    // pointer identity.
    const std::shared_ptr<ApiClient> shared = sl.get<ApiClient>();
    // Holders of the shared client.
    EXPECT_EQ(sl.get<AnalyticsApiService>()->client(), shared);
    EXPECT_EQ(sl.get<HomeRepository>()->client(), shared);
    EXPECT_EQ(sl.get<LiveSportsRepository>()->client(), shared);
    // Each of these holds a client no other object holds.
    const std::vector<std::shared_ptr<ApiClient>> own = {
        sl.get<SearchRepository>()->client(),      sl.get<GenreMediaRepository>()->client(),
        sl.get<NetworkMediaRepository>()->client(), sl.get<FeatureFlagRepository>()->client(),
        sl.get<AdRepository>()->client(),          sl.get<PersonDetailsRepository>()->client(),
    };
    // Every pair of the six own clients is compared once (i < j, 15 pairs), and each one against
    // the shared client.
    for (std::size_t i = 0; i < own.size(); ++i) {
        ASSERT_TRUE(own[i]);
        EXPECT_NE(own[i], shared) << i;
        for (std::size_t j = i + 1; j < own.size(); ++j) EXPECT_NE(own[i], own[j]) << i << " " << j;
    }
    sl.reset();
}

TEST(Injection, RepositoriesAreSharedAndStateHoldersAreNew) {
    sl.reset();
    fillRegistry();
    EXPECT_EQ(sl.get<SearchRepository>(), sl.get<SearchRepository>());
    const auto first = sl.get<SearchBloc>();
    const auto second = sl.get<SearchBloc>();
    EXPECT_NE(first, second);
    first->close();
    second->close();
    sl.reset();
}
