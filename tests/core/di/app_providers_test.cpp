// Application-wide holders: provided at once or at their first read, and the view context's mounted flag.
#include "core/di/app_providers.h"
#include "core/di/view_context.h"

#include <gtest/gtest.h>

#include <QObject>

#include <stdexcept>

namespace {

struct Holder {
    int value = 0;
};
struct Other {};

class AppProvidersTest : public ::testing::Test {
protected:
    // AppProviders keeps its holders in process-wide state, so each test clears it; otherwise
    // holders provided by one test would still be readable in the next.
    void TearDown() override { AppProviders::clear(); }
};

}  // namespace

TEST_F(AppProvidersTest, LazyHolderIsCreatedOnceAtItsFirstRead) {
    int created = 0;
    // The counter shows when the creation function runs: not at provideLazy, and exactly once
    // across the two reads below.
    AppProviders::provideLazy<Holder>([&] {
        ++created;
        return std::make_shared<Holder>(Holder{7});
    });
    EXPECT_TRUE(AppProviders::isPending<Holder>());
    EXPECT_EQ(created, 0);
    const auto first = AppProviders::read<Holder>();
    const auto second = AppProviders::read<Holder>();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->value, 7);
    // Both reads give the same pointer: the first read stores what the creation function returned,
    // and the second returns that stored holder.
    EXPECT_EQ(first, second);
    EXPECT_EQ(created, 1);
    EXPECT_FALSE(AppProviders::isPending<Holder>());
}

TEST_F(AppProvidersTest, UnprovidedTypeReadsNullAndClearForgetsEverything) {
    AppProviders::provide(std::make_shared<Holder>());
    EXPECT_FALSE(AppProviders::read<Other>());
    EXPECT_TRUE(AppProviders::read<Holder>());
    AppProviders::clear();
    EXPECT_FALSE(AppProviders::read<Holder>());
}

TEST_F(AppProvidersTest, LazyCreationMayReadAnotherProvider) {
    AppProviders::provide(std::make_shared<Other>());
    // This creation function runs inside read<Holder>, so it checks that reading another provider
    // from within a lazy creation works.
    AppProviders::provideLazy<Holder>([] {
        EXPECT_TRUE(AppProviders::read<Other>());
        return std::make_shared<Holder>(Holder{1});
    });
    EXPECT_EQ(AppProviders::read<Holder>()->value, 1);
}

TEST_F(AppProvidersTest, ContextIsUnmountedOnceItsViewIsGone) {
    // mounted() turns false once this QObject is destroyed, so the context follows the view's
    // lifetime rather than keeping a dangling pointer.
    auto *view = new QObject;
    const ViewContext context(view);
    // A context built without any view counts as mounted.
    const ViewContext detached;
    EXPECT_TRUE(context.mounted());
    delete view;
    EXPECT_FALSE(context.mounted());
    EXPECT_TRUE(detached.mounted());
}

TEST_F(AppProvidersTest, AFailedCreationReachesTheReaderAndTheNextReadTriesAgain) {
    bool cause = true;
    int attempts = 0;
    AppProviders::provideLazy<Holder>([&] {
        ++attempts;
        if (cause) throw std::runtime_error("the registry has no Holder");
        return std::make_shared<Holder>(Holder{3});
    });
    // The exception passes out through read, and the holder stays pending, so the failed attempt
    // leaves nothing stored.
    EXPECT_THROW(AppProviders::read<Holder>(), std::runtime_error);
    EXPECT_TRUE(AppProviders::isPending<Holder>());
    cause = false;
    const auto holder = AppProviders::read<Holder>();
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->value, 3);
    EXPECT_EQ(AppProviders::read<Holder>(), holder);
    // Two attempts: the one that threw and the one that succeeded; the third read reused the
    // stored holder.
    EXPECT_EQ(attempts, 2);
}
