// The root view: the application-wide holders (lazy ones made at their first read with one first event, the
// others at once), the settings read at once, and the theme resolved from the settings and the platform.
#include "core/bloc/state_recorder.h"
#include "core/api/api_client.h"
#include "core/constants/env.h"
#include "core/di/app_providers.h"
#include "features/downloads/presentation/downloads_bloc.h"
#include "features/feature_flag/data/feature_flag_repository.h"
#include "features/feature_flag/presentation/feature_flag_bloc.h"
#include "features/network/presentation/network_bloc.h"
#include "features/search/presentation/search_bloc.h"
#include "app/app_holders.h"
#include "app/root_view.h"
#include "features/streaming_server/presentation/streaming_server_bloc.h"
#include "core/theme/system_appearance.h"
#include "router_test_support.h"
#include "support/storage_test_support.h"

#include <gtest/gtest.h>

#include <QDBusVariant>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>

namespace {

using namespace routertest;

class AppHoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        sl.reset();
        AppProviders::clear();
        StubBloc::made = 0;
        sl.registerFactory<StubBloc>([] { return std::make_shared<StubBloc>(); });
    }
    void TearDown() override {
        AppProviders::clear();
        sl.reset();
    }
};

TEST_F(AppHoldersTest, ALazyHolderIsMadeAtItsFirstReadAndGetsExactlyOneFirstEvent) {
    provideLazily<StubBloc>(fromRegistryWith<StubBloc>(StubRequested{7, QStringLiteral("home")}));
    EXPECT_EQ(StubBloc::made, 0);
    EXPECT_TRUE(AppProviders::isPending<StubBloc>());

    const auto first = AppProviders::read<StubBloc>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(StubBloc::made, 1);
    ASSERT_EQ(first->state().requests.size(), 1u);
    EXPECT_EQ(first->state().requests[0].type, QStringLiteral("home"));

    // Every later read gets the same holder, without another event.
    EXPECT_EQ(AppProviders::read<StubBloc>(), first);
    EXPECT_EQ(StubBloc::made, 1);
    EXPECT_EQ(first->state().requests.size(), 1u);
}

TEST_F(AppHoldersTest, AHolderProvidedAtOnceIsMadeAndStartedBeforeAnyRead) {
    provideNow<StubBloc>(fromRegistryWith<StubBloc>(StubRequested{1, QStringLiteral("flags")}));
    EXPECT_EQ(StubBloc::made, 1);
    EXPECT_FALSE(AppProviders::isPending<StubBloc>());
    EXPECT_EQ(AppProviders::read<StubBloc>()->state().requests.size(), 1u);
}

TEST_F(AppHoldersTest, AHolderWithoutFirstEventGetsNone) {
    provideLazily<StubBloc>(fromRegistry<StubBloc>());
    EXPECT_TRUE(AppProviders::read<StubBloc>()->state().requests.empty());
}

TEST(ThemeChoice, DarkOrLight) {
    struct Row {
        const char *theme;
        QVariant portalAnswer;  // what the appearance portal answers
        bool dark;
    };
    const QVariant prefersDark = QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(1u))));
    const QVariant prefersLight = QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(2u))));
    const QVariant noPreference = QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(0u))));
    const std::vector<Row> rows = {
        {"Dark", prefersLight, true},
        {"Dark", QVariant(), true},
        {"Light", prefersDark, false},
        {"System Default", prefersDark, true},
        {"System Default", QVariant::fromValue(QDBusVariant(1u)), true},  // one level of variant
        {"System Default", 1u, true},
        {"System Default", prefersLight, false},
        {"System Default", noPreference, false},
        {"System Default", QVariant(), false},                  // no portal
        {"System Default", QStringLiteral("dark"), false},      // not a colour scheme
        {"system default", prefersDark, false},                 // any other text is light
        {"", prefersDark, false},
    };
    for (const Row &row : rows) {
        const auto previous = SystemAppearance::setReader([&] { return row.portalAnswer; });
        EXPECT_EQ(themeIsDark(QString::fromUtf8(row.theme)), row.dark)
            << row.theme << " / " << qPrintable(row.portalAnswer.toString());
        SystemAppearance::setReader(previous);
    }
}

TEST(ThemeChoice, ThePlatformIsAskedOnlyForSystemDefault) {
    int asked = 0;
    const auto platform = [&] {
        ++asked;
        return true;
    };
    themeIsDark(QStringLiteral("Dark"), platform);
    themeIsDark(QStringLiteral("Light"), platform);
    EXPECT_EQ(asked, 0);
    themeIsDark(QStringLiteral("System Default"), platform);
    EXPECT_EQ(asked, 1);
}

class RootViewTest : public storagetest::BoxTestBase {
protected:
    void SetUp() override {
        BoxTestBase::SetUp();
        open(QString::fromLatin1(SettingsRepository::kBoxName));
        sl.reset();
        AppProviders::clear();
        sl.registerLazySingleton<SettingsRepository>([] { return std::make_shared<SettingsRepository>(); });
        sl.registerFactory<SettingsBloc>([] { return std::make_shared<SettingsBloc>(sl.get<SettingsRepository>()); });
        // The flags are fetched at once; nothing listens at this backend address, so the fetch falls back.
        open(QStringLiteral("feature_flags_box"));
        Env::loadFromString(QStringLiteral("BACKEND_URL=https://127.0.0.1:9\nTMDB_BASE_URL=https://127.0.0.1:9/3\n"));
        sl.registerFactory<FeatureFlagBloc>([] {
            return std::make_shared<FeatureFlagBloc>(
                std::make_shared<FeatureFlagRepository>(std::make_shared<ApiClient>()));
        });
        sl.registerFactory<NetworkBloc>([] { return std::make_shared<NetworkBloc>(); });
        sl.registerFactory<SearchBloc>([] { return std::make_shared<SearchBloc>(nullptr); });
        sl.registerFactory<StreamingServerBloc>([] {
            return std::make_shared<StreamingServerBloc>(
                std::make_shared<StreamingServerRepository>(std::make_shared<ApiClient>()));
        });
        previousReader_ = SystemAppearance::setReader([this] { return portal; });
    }
    void TearDown() override {
        SystemAppearance::setReader(previousReader_);
        AppProviders::clear();
        sl.reset();
        BoxTestBase::TearDown();
    }

    QVariant portal = 2u;  // light

private:
    SystemAppearance::Reader previousReader_;
};

TEST_F(RootViewTest, ProvidesTheSettingsAndFollowsThemChangeByChange) {
    storagetest::run(SettingsRepository().saveTheme(QStringLiteral("Light")));
    RootView view;
    QSignalSpy themed(&view, &RootView::themeChanged);
    // Read at once by the theme: made, sent LoadSettings, and the one instance every page reads.
    EXPECT_FALSE(AppProviders::isPending<SettingsBloc>());
    ASSERT_NE(view.settings(), nullptr);
    EXPECT_EQ(AppProviders::read<SettingsBloc>().get(), &view.settings()->bloc());
    // The flags holder is made at once; the lazily provided ones wait for their first reader.
    EXPECT_FALSE(AppProviders::isPending<FeatureFlagBloc>());
    EXPECT_FALSE(AppProviders::isPending<StreamingServerBloc>());
    ASSERT_NE(AppProviders::read<StreamingServerBloc>(), nullptr);
    EXPECT_TRUE(AppProviders::isPending<NetworkBloc>());
    EXPECT_TRUE(AppProviders::isPending<SearchBloc>());
    EXPECT_TRUE(AppProviders::isPending<DownloadsBloc>());
    ASSERT_TRUE(testsupport::spinUntil([&] { return !view.dark(); }));  // the stored "Light" is loaded
    EXPECT_EQ(view.accentColor(), QColor(0x69, 0xF0, 0xAE));

    portal = 1u;  // the desktop turns dark: nothing changes until the settings do
    testsupport::spinFor(10);
    EXPECT_FALSE(view.dark());
    view.settings()->changeTheme(QStringLiteral("System Default"));
    ASSERT_TRUE(testsupport::spinUntil([&] { return view.dark(); }));

    view.settings()->changeAccentColor(QStringLiteral("Ocean Blue"), QColor(0x21, 0x96, 0xF3));
    ASSERT_TRUE(testsupport::spinUntil([&] { return view.accentColor() == QColor(0x21, 0x96, 0xF3); }));
    // One rebuild per settings state since the load: the theme change and the accent change.
    EXPECT_EQ(themed.count(), 2);
}

TEST_F(RootViewTest, TheProvidersGoWithTheRootView) {
    std::weak_ptr<SettingsBloc> bloc;
    {
        RootView view;
        bloc = AppProviders::read<SettingsBloc>();
        EXPECT_FALSE(bloc.expired());
    }
    EXPECT_EQ(AppProviders::read<SettingsBloc>(), nullptr);
    EXPECT_TRUE(bloc.expired());
}

// The root view as the program holds it, with a page below it: when the view goes, the page goes while the
// providers are still there (a player page stores where it stopped as it goes), and the providers go after it.
TEST_F(RootViewTest, ThePagesBelowTheRootViewGoBeforeItsProviders) {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Zentaphor\nItem {\n    RootView {}\n    Item { Item { objectName: \"page\" } }\n}\n",
                      QUrl(QStringLiteral("file:///root_view_order.qml")));
    std::unique_ptr<QObject> view(component.create());
    ASSERT_NE(view, nullptr) << qPrintable(component.errorString());
    auto *page = view->findChild<QObject *>(QStringLiteral("page"));
    ASSERT_NE(page, nullptr);
    // Reads a provider as it goes, as the closing report of a player page reads the library's.
    struct ClosingReport : QObject {
        bool *found = nullptr;
        ~ClosingReport() override { *found = AppProviders::read<SettingsBloc>() != nullptr; }
    };
    bool found = false;
    auto *report = new ClosingReport;
    report->found = &found;
    report->setParent(page);
    view.reset();
    EXPECT_TRUE(found);
    EXPECT_EQ(AppProviders::read<SettingsBloc>(), nullptr);
}

}  // namespace
