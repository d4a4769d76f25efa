// The registry table: shared singletons, a new state holder per look-up, and one filling per process.
#include "core/api/api_client.h"
#include "core/constants/env.h"
#include "core/di/injection.h"
#include "core/di/service_locator.h"
#include "features/analytics/data/analytics_repository.h"
#include "features/settings/data/settings_repository.h"
#include "features/settings/presentation/settings_bloc.h"
#include "support/event_loop.h"

#include <gtest/gtest.h>

#include <QCoroTask>

namespace {

// Fills the global registry sl through initDependencies and spins the event loop until the task's
// continuation sets done; a timeout fails the test.
void fillRegistry() {
    // Start-up loads the configuration before the registry is filled.
    Env::loadFromString(QStringLiteral("TMDB_BASE_URL=https://127.0.0.2/3\n"));
    bool done = false;
    // QCoro::connect runs the lambda when the task finishes, with the application object as the
    // receiver context.
    QCoro::connect(initDependencies(), QCoreApplication::instance(), [&] { done = true; });
    ASSERT_TRUE(testsupport::spinUntil([&] { return done; }));
}

}  // namespace

TEST(Injection, SingletonsAreSharedAndStateHoldersAreNewPerLookUp) {
    // sl is shared by the whole process, so it is reset before and after; filling a registry that
    // is already filled throws, as the next test shows.
    sl.reset();
    fillRegistry();
    EXPECT_TRUE(sl.isRegistered<ApiClient>());
    EXPECT_EQ(sl.get<AnalyticsRepository>(), sl.get<AnalyticsRepository>());
    EXPECT_EQ(sl.get<SettingsRepository>(), sl.get<SettingsRepository>());
    const auto first = sl.get<SettingsBloc>();
    const auto second = sl.get<SettingsBloc>();
    EXPECT_NE(first, second);
    // A use_count of 1 means the registry keeps no reference to a state holder it hands out, so
    // the caller alone owns it.
    EXPECT_EQ(first.use_count(), 1);
    sl.reset();
}

TEST(Injection, FillingTwiceNamesTheDuplicateType) {
    sl.reset();
    fillRegistry();
    try {
        bool done = false;
        std::exception_ptr error;
        // The second fill runs in a coroutine that captures its exception as an exception_ptr, so
        // the error can be rethrown here once the loop has run it.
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
        // Rethrowing lets the catch clause below check the type: an exception of another type
        // escapes and fails the test.
        std::rethrow_exception(error);
    } catch (const std::invalid_argument &e) {
        // The message must name the type whose registration collided; with this filling that is
        // ApiClient.
        EXPECT_NE(std::string(e.what()).find("ApiClient"), std::string::npos) << e.what();
    }
    sl.reset();
}
