/*
 * Tests the feature-flag chain against a fake backend route: the model's strict reading of flag
 * JSON, the repository that fetches the list and keeps the raw answer in a box, and the bloc that
 * turns that list into a key-to-enabled map. It also tests isFeatureEnabled lookups through the
 * provided bloc. Each test opens boxes in a private home plus the feature-flag box, and restart
 * closes and reopens them the way a new process would. Each repository() call builds a new
 * repository over the fixture's API client.
 */
#include "features/feature_flag/data/feature_flag_model.h"
#include "features/feature_flag/data/feature_flag_repository.h"
#include "features/feature_flag/presentation/feature_flag_bloc.h"
#include "features/feature_flag/presentation/feature_flag_extension.h"

#include "core/api/api_test_support.h"
#include "core/bloc/state_recorder.h"
#include "core/di/app_providers.h"
#include "core/models/model_read_error.h"
#include "core/services/box.h"
#include "support/storage_test_support.h"
#include "support/test_home.h"
#include "engine/json.h"


namespace {

using engine::Value;
using engine::ValueList;
using fakes::FakeReply;
using fakes::SignatureCheck;

const QString kPath = QStringLiteral("/api/app/feature-flags");

Value parse(const char *json) { return engine::json::parse(QByteArray(json)); }

// Wraps a features array in a success envelope: {"success":true,"features":…}.
Value flagsAnswer(const char *features) {
    return parse((QByteArray(R"({"success":true,"features":)") + features + "}").constData());
}

// What an earlier successful start left in the box.
const char *kStoredFeatures =
    R"([{"_id":"1","key":"show_ads","name":"Ads","description":"","enabled":true},)"
    R"({"_id":"2","key":"media_download","name":"Downloads","description":"","enabled":false}])";

// The map the bloc makes from kStoredFeatures.
QMap<QString, bool> storedMap() { return {{"show_ads", true}, {"media_download", false}}; }

class FeatureFlagTest : public apitest::ApiFixture {
protected:
    void SetUp() override {
        ApiFixture::SetUp();
        ASSERT_TRUE(m_home.isValid());
        m_home.openBoxesIn();
        box = storagetest::run(Boxes::open(QString::fromLatin1(FeatureFlagRepository::kBoxName)));
    }
    void TearDown() override {
        // Providers are cleared first, so no bloc provided in one test is still provided in the
        // next.
        AppProviders::clear();
        m_home.leave();
        ApiFixture::TearDown();
    }

    std::shared_ptr<FeatureFlagRepository> repository() {
        return std::make_shared<FeatureFlagRepository>(std::shared_ptr<ApiClient>(client()));
    }
    void store(const char *features) { storagetest::run(box->put(FeatureFlagRepository::cacheKey, parse(features))); }
    Value stored() const { return box->get(FeatureFlagRepository::cacheKey); }
    // A new process: the box closed and opened again.
    void restart() {
        storagetest::run(Boxes::closeAll());
        box = storagetest::run(Boxes::open(QString::fromLatin1(FeatureFlagRepository::kBoxName)));
    }

    std::shared_ptr<Box> box;

private:
    testsupport::TestHome m_home;
};

// --- Reading one flag object ---

TEST(FeatureFlagModelTest, MissingKeysTakeTheirDefaults) {
    // A missing "enabled" reads false and a null name reads empty; an empty map gives the default
    // model.
    const FeatureFlagModel model = FeatureFlagModel::fromJson(parse(R"({"key":"show_ads","name":null})").toMap());
    EXPECT_EQ(model, (FeatureFlagModel{QString(), QStringLiteral("show_ads"), false}));
    EXPECT_EQ(FeatureFlagModel::fromJson({}), FeatureFlagModel());
}

// Each case has one value of the wrong kind: text or a number for enabled, a numeric key, an
// object id, or a list description. Each must throw rather than be coerced.
TEST(FeatureFlagModelTest, AValueOfTheWrongKindFailsTheObject) {
    const char *cases[] = {
        R"({"key":"show_ads","enabled":"true"})",
        R"({"key":"show_ads","enabled":1})",
        R"({"key":7,"enabled":true})",
        R"({"_id":{"$oid":"1"},"key":"a"})",
        R"({"key":"a","description":["x"]})",
    };
    for (const char *json : cases)
        EXPECT_THROW(FeatureFlagModel::fromJson(parse(json).toMap()), ModelReadError) << json;
    // A list of strings, or an object where a list is expected, also fails.
    EXPECT_THROW(FeatureFlagModel::listFromJson(parse(R"(["show_ads"])")), ModelReadError);
    EXPECT_THROW(FeatureFlagModel::listFromJson(parse(R"({"show_ads":true})")), ModelReadError);
}

// --- Fetching and the stored copy ---

TEST_F(FeatureFlagTest, SuccessReplacesTheStoredListWithTheAnswerAsItArrived) {
    store(kStoredFeatures);
    const char *features = R"([{"_id":"9","key":"server_1_player","name":"S1","description":"d","enabled":false},)"
                           R"({"key":"show_ads","enabled":true,"extra":1}])";
    backend().route("GET", kPath, FakeReply::json(flagsAnswer(features)));

    const QList<FeatureFlagModel> flags = storagetest::run(repository()->fetchFeatureFlags());

    EXPECT_EQ(flags, (QList<FeatureFlagModel>{{"9", "server_1_player", false}, {"", "show_ads", true}}));
    // The box ends up holding the features array exactly as it arrived, extra field included. It
    // is written after the answer, so the test polls for it.
    EXPECT_TRUE(testsupport::spinUntil([&] { return stored() == parse(features); }));
    const auto requests = backend().requestsTo(kPath);
    ASSERT_EQ(requests.size(), 1);
    // The single request carries a valid signature.
    EXPECT_EQ(requests.first().signature, SignatureCheck::Valid);
}

TEST_F(FeatureFlagTest, EveryKindOfFailureFallsBackToTheStoredList) {
    const std::pair<const char *, FakeReply> cases[] = {
        {"success false", FakeReply::json(parse(R"({"success":false,"features":[{"key":"x","enabled":true}]})"))},
        {"success absent", FakeReply::json(parse(R"({"features":[{"key":"x","enabled":true}]})"))},
        {"status 500", FakeReply::json(parse(R"({"success":true,"features":[]})"), 500)},
        {"network failure", FakeReply::drop()},
        {"enabled as text", FakeReply::json(flagsAnswer(R"([{"key":"x","enabled":true},{"key":"y","enabled":"yes"}])"))},
        {"not JSON", FakeReply::json(QByteArray("<html>maintenance</html>"))},
    };
    for (const auto &[label, reply] : cases) {
        // Stored again in every round, so each case starts from the same box.
        store(kStoredFeatures);
        backend().route("GET", kPath, reply);
        const QList<FeatureFlagModel> flags = storagetest::run(repository()->fetchFeatureFlags());
        EXPECT_EQ(FeatureFlagBloc::toMap(flags), storedMap()) << label;
        // Only to see that nothing is stored after the answer.
        testsupport::spinFor(20);
        EXPECT_EQ(stored(), parse(kStoredFeatures)) << label << ": the stored list changed";
    }
}

TEST_F(FeatureFlagTest, FailureWithNothingOrSomethingUnreadableStoredGivesNoFlags) {
    // With nothing stored, a 503 gives no flags.
    backend().route("GET", kPath, FakeReply::empty(503));
    EXPECT_TRUE(storagetest::run(repository()->fetchFeatureFlags()).isEmpty());

    // A stored plain string and a stored list with a text "enabled" both read as nothing, whether
    // read directly or used as the fallback.
    for (const char *unreadable : {R"("show_ads")", R"([{"key":"show_ads","enabled":"on"}])"}) {
        store(unreadable);
        EXPECT_TRUE(repository()->getLocalCachedFlags().isEmpty()) << unreadable;
        EXPECT_TRUE(storagetest::run(repository()->fetchFeatureFlags()).isEmpty()) << unreadable;
    }
}

// --- The bloc over the repository ---

TEST_F(FeatureFlagTest, FirstStartOfflineEmitsLoadingThenAnEmptyMap) {
    backend().route("GET", kPath, FakeReply::drop());
    FeatureFlagBloc bloc(repository());
    StateRecorder<FeatureFlagBloc> recorder(bloc);
    bloc.add(FetchFeatureFlagsEvent{});

    ASSERT_TRUE(recorder.waitForCount(2));
    // Only to see that no further state follows.
    testsupport::spinFor(20);
    // Offline with nothing stored, the result is Loading followed by Loaded with an empty map.
    EXPECT_EQ(recorder.states(), (std::vector<FeatureFlagState>{FeatureFlagLoading{}, FeatureFlagLoaded{}}));
}

TEST_F(FeatureFlagTest, OfflineStartAfterASuccessfulOneShowsTheStoredFlagsAtOnceThenAgain) {
    backend().route("GET", kPath, FakeReply::json(flagsAnswer(kStoredFeatures)));
    {
        FeatureFlagBloc bloc(repository());
        StateRecorder<FeatureFlagBloc> recorder(bloc);
        bloc.add(FetchFeatureFlagsEvent{});
        ASSERT_TRUE(recorder.waitForCount(2));
        // This first, successful run leaves the list in the box.
        EXPECT_EQ(recorder.last(), FeatureFlagState(FeatureFlagLoaded{storedMap()}));
    }

    restart();
    backend().route("GET", kPath, FakeReply::drop());
    FeatureFlagBloc bloc(repository());
    StateRecorder<FeatureFlagBloc> recorder(bloc);
    bloc.add(FetchFeatureFlagsEvent{});
    // From the box, before the request has had any chance to run.
    ASSERT_EQ(recorder.size(), 1u);
    EXPECT_EQ(recorder.last(), FeatureFlagState(FeatureFlagLoaded{storedMap()}));
    // The failed request then emits the stored flags a second time.
    ASSERT_TRUE(recorder.waitForCount(2));
    EXPECT_EQ(recorder.states()[1], FeatureFlagState(FeatureFlagLoaded{storedMap()}));
}

TEST_F(FeatureFlagTest, ALaterFlagWithTheSameKeyWins) {
    backend().route("GET", kPath,
                    FakeReply::json(flagsAnswer(R"([{"key":"a","enabled":true},{"key":"b"},{"key":"a","enabled":false}])")));
    FeatureFlagBloc bloc(repository());
    StateRecorder<FeatureFlagBloc> recorder(bloc);
    bloc.add(FetchFeatureFlagsEvent{});
    ASSERT_TRUE(recorder.waitForCount(2));
    // The later "a" (false) replaces the earlier one, and "b", which has no "enabled", reads
    // false.
    EXPECT_EQ(recorder.last(), FeatureFlagState(FeatureFlagLoaded{{{"a", false}, {"b", false}}}));
}

// --- Answering one key ---

TEST_F(FeatureFlagTest, IsFeatureEnabledAnswersTheDefaultUntilTheKeyIsLoaded) {
    // FeatureFlags is asked the same questions as isFeatureEnabled and answers the same.
    FeatureFlags qml;
    // No bloc above the view.
    EXPECT_FALSE(isFeatureEnabled(ViewContext(), "show_ads"));
    EXPECT_TRUE(isFeatureEnabled(ViewContext(), "server_1_player", true));
    EXPECT_TRUE(qml.isFeatureEnabled("server_2_player", true));

    // Still loading: the request hangs and nothing is stored.
    backend().route("GET", kPath, FakeReply::hang());
    auto bloc = std::make_shared<FeatureFlagBloc>(repository());
    AppProviders::provide(bloc);
    bloc->add(FetchFeatureFlagsEvent{});
    ASSERT_TRUE(std::holds_alternative<FeatureFlagLoading>(bloc->state()));
    EXPECT_TRUE(isFeatureEnabled(ViewContext(), "server_1_player", true));
    EXPECT_FALSE(isFeatureEnabled(ViewContext(), "show_ads"));
    // Closed before a new bloc is provided in its place.
    bloc->close();

    // Loaded: a present key answers its value whatever the default; a missing one the default.
    backend().route("GET", kPath, FakeReply::json(flagsAnswer(R"([{"key":"show_ads","enabled":true},)"
                                                              R"({"key":"server_1_player","enabled":false}])")));
    bloc = std::make_shared<FeatureFlagBloc>(repository());
    AppProviders::provide(bloc);
    StateRecorder<FeatureFlagBloc> recorder(*bloc);
    bloc->add(FetchFeatureFlagsEvent{});
    ASSERT_TRUE(recorder.waitForCount(2));
    EXPECT_TRUE(isFeatureEnabled(ViewContext(), "show_ads"));
    // A present key's false overrides the default true.
    EXPECT_FALSE(isFeatureEnabled(ViewContext(), "server_1_player", true));
    EXPECT_FALSE(qml.isFeatureEnabled("server_1_player", true));
    EXPECT_TRUE(isFeatureEnabled(ViewContext(), "server_2_player", true));
    // media_download is absent from this answer, so its default false is returned.
    EXPECT_FALSE(isFeatureEnabled(ViewContext(), "media_download"));
}

}  // namespace
