/*
 * Tests advertisement links from end to end: reading a link from JSON, the repository's
 * fetch-and-cache against a fake backend, the cubit's ordering of active links, the address
 * filter, and the gate AdHelper::show. The AdTest fixture opens both storage boxes in a temporary
 * home and routes the ads endpoint to a dropped reply, so nothing is fetched unless a test routes
 * it. It also swaps the page opener for a lambda that records each URL and then answers or throws
 * as the test sets. Tests register the ad singletons and provide the feature flags the way the
 * application does, and TearDown undoes both.
 */
#include "features/ad_manager/data/ad_link_model.h"
#include "features/ad_manager/data/ad_repository.h"
#include "features/ad_manager/presentation/ad_cubit.h"
#include "features/ad_manager/presentation/ad_helper.h"
#include "features/ad_manager/presentation/linux_ad_viewer.h"
#include "features/feature_flag/data/feature_flag_repository.h"
#include "features/feature_flag/presentation/feature_flag_bloc.h"

#include "core/api/api_test_support.h"
#include "core/bloc/state_recorder.h"
#include "core/di/app_providers.h"
#include "core/di/service_locator.h"
#include "core/models/model_read_error.h"
#include "core/services/box.h"
#include "support/storage_test_support.h"
#include "support/test_home.h"
#include "engine/json.h"


#include <stdexcept>

namespace {

using engine::Value;
using fakes::FakeReply;
using fakes::SignatureCheck;

// Paths the fake backend routes. They must match the paths the repositories request, or the routes
// never apply.
const QString kAdsPath = QStringLiteral("/api/app/ad-links");
const QString kFlagsPath = QStringLiteral("/api/app/feature-flags");

// Parses a JSON literal into the engine's Value, the type the models and boxes work with.
Value parse(const char *json) { return engine::json::parse(QByteArray(json)); }

// Wraps an ads array in the success envelope, e.g. adsAnswer("[]") parses
// {"success":true,"ads":[]}.
Value adsAnswer(const char *ads) {
    return parse((QByteArray(R"({"success":true,"ads":)") + ads + "}").constData());
}

QString urlOfPriority(int priority) { return QStringLiteral("https://ads%1.example.com/page").arg(priority); }

class AdTest : public apitest::ApiFixture {
protected:
    void SetUp() override {
        ApiFixture::SetUp();
        ASSERT_TRUE(m_home.isValid());
        // The boxes are opened only after the test home, so their files land inside it. The
        // previous opener is saved so TearDown can put it back for later tests.
        m_home.openBoxesIn();
        adsBox = storagetest::run(Boxes::open(QString::fromLatin1(AdRepository::kBoxName)));
        flagsBox = storagetest::run(Boxes::open(QString::fromLatin1(FeatureFlagRepository::kBoxName)));
        backend().route("GET", kAdsPath, FakeReply::drop());
        m_previousOpener = LinuxAdViewer::setOpener([this](QUrl url) -> QCoro::Task<bool> {
            // The URL is recorded before any throw, so a failed open still shows up in opened.
            opened.append(url);
            if (openerFails) throw std::runtime_error("the web view is unavailable");
            co_return openerAnswer;
        });
    }
    void TearDown() override {
        // Undoes SetUp roughly in reverse: restore the opener, drop the provided flags, close the
        // bloc, clear the registry, then leave the home before the base fixture ends.
        LinuxAdViewer::setOpener(m_previousOpener);
        AppProviders::clear();
        if (flagBloc) flagBloc->close();
        sl.reset();
        m_home.leave();
        ApiFixture::TearDown();
    }

    // The registry's advertisement entries, as the application registers them.
    void registerAds() {
        // Lazy registration: nothing is built until a gate first asks for AdCubit. That is what
        // lets tests check that cubitsCreated stays 0 when the gate stops early.
        sl.registerLazySingleton<AdRepository>(
            [this] { return std::make_shared<AdRepository>(std::shared_ptr<ApiClient>(client())); });
        sl.registerLazySingleton<AdCubit>([this] {
            ++cubitsCreated;
            auto cubit = std::make_shared<AdCubit>(sl.get<AdRepository>());
            // The fetch is started but not awaited, so the gate that creates the cubit does not
            // wait on the network.
            static_cast<void>(cubit->fetchAds());
            return cubit;
        });
    }

    // The application-wide FeatureFlagBloc with "show_ads" as given, loaded from the box (the backend is away).
    void provideFlags(bool showAds) {
        engine::ValueMap flag;
        flag.insert(QStringLiteral("key"), QStringLiteral("show_ads"));
        flag.insert(QStringLiteral("enabled"), showAds);
        // The flag goes into the box, and the backend drops the flag request, so the bloc's fetch
        // falls back to this stored list.
        storagetest::run(flagsBox->put(FeatureFlagRepository::cacheKey, engine::ValueList{Value(flag)}));
        backend().route("GET", kFlagsPath, FakeReply::drop());
        flagBloc = std::make_shared<FeatureFlagBloc>(
            std::make_shared<FeatureFlagRepository>(std::shared_ptr<ApiClient>(client())));
        StateRecorder<FeatureFlagBloc> recorder(*flagBloc);
        flagBloc->add(FetchFeatureFlagsEvent{});
        // Waits for two recorded states, so the bloc holds the stored flags before it is provided
        // to the app.
        ASSERT_TRUE(recorder.waitForCount(2));
        AppProviders::provide(flagBloc);
    }

    void storeAds(const Value &ads) { storagetest::run(adsBox->put(AdRepository::cacheKey, ads)); }

    // Runs AdHelper::show to completion and returns its answer unchanged, including nullopt.
    std::optional<bool> gate(ViewContext context = ViewContext()) {
        return storagetest::run(AdHelper::show(std::move(context)));
    }

    std::shared_ptr<Box> adsBox;
    std::shared_ptr<Box> flagsBox;
    std::shared_ptr<FeatureFlagBloc> flagBloc;
    QList<QUrl> opened;
    // What the replacement opener returns, and whether it throws instead.
    bool openerAnswer = true;
    bool openerFails = false;
    // Counts runs of the AdCubit factory, so tests can check the gate built the cubit once or not
    // at all.
    int cubitsCreated = 0;

private:
    testsupport::TestHome m_home;
    AdPageOpener m_previousOpener;
};

// --- The link model ---

TEST(AdLinkModelTest, MissingKeysTakeTheirDefaultsAndToJsonWritesTheSevenKeys) {
    // A null priority reads as missing and takes the default 0. enabled defaults to true and
    // weight to 1.
    const AdLinkModel model = AdLinkModel::fromJson(parse(R"({"url":"https://a.example.com","priority":null})").toMap());
    EXPECT_EQ(model.url, QStringLiteral("https://a.example.com"));
    EXPECT_TRUE(model.enabled);
    EXPECT_EQ(model.priority, 0);
    EXPECT_EQ(model.weight, 1);
    EXPECT_TRUE(model.id.isEmpty() && model.provider.isEmpty() && model.name.isEmpty());

    const Value full = parse(R"({"_id":"a1","provider":"p","name":"n","url":"https://b.example.com",)"
                             R"("enabled":false,"priority":4,"weight":7})");
    // A round trip through fromJson and toJson reproduces the full object, all seven keys,
    // exactly.
    EXPECT_EQ(Value(AdLinkModel::fromJson(full.toMap()).toJson()), full);
}

TEST(AdLinkModelTest, AValueOfTheWrongKindFailsTheLink) {
    // Each case has one value of the wrong kind: text where a boolean or number belongs, a
    // fraction or an out-of-range number where an integer belongs, a boolean weight, or an array
    // url.
    const char *cases[] = {
        R"({"url":"https://a.example.com","enabled":"yes"})",
        R"({"url":"https://a.example.com","priority":"1"})",
        R"({"url":"https://a.example.com","priority":1.5})",
        R"({"url":"https://a.example.com","weight":true})",
        R"({"url":["https://a.example.com"]})",
        R"({"url":"https://a.example.com","priority":99999999999})",
    };
    for (const char *json : cases) EXPECT_THROW(AdLinkModel::fromJson(parse(json).toMap()), ModelReadError) << json;
}

// --- The repository ---

TEST_F(AdTest, SuccessReplacesTheStoredListAndFailuresFallBackToIt) {
    // The box holds an older list, and every failed fetch below must fall back to it.
    const char *stored = R"([{"_id":"old","url":"https://old.example.com","priority":2}])";
    storeAds(parse(stored));
    // "note" is a key the model does not know. The link still reads, and the box must end up
    // holding the array exactly as received.
    const char *fresh = R"([{"_id":"new","url":"https://new.example.com","priority":1,"weight":3,"note":"x"}])";
    backend().route("GET", kAdsPath, FakeReply::json(adsAnswer(fresh)));
    auto repository = std::make_shared<AdRepository>(std::shared_ptr<ApiClient>(client()));

    QList<AdLinkModel> links = storagetest::run(repository->fetchAdLinks());
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links.first().id, QStringLiteral("new"));
    // The stored copy may be written after fetchAdLinks returns, so the test spins until it
    // matches.
    EXPECT_TRUE(testsupport::spinUntil([&] { return adsBox->get(AdRepository::cacheKey) == parse(fresh); }));
    EXPECT_EQ(backend().requestsTo(kAdsPath).first().signature, SignatureCheck::Valid);

    // Puts the old list back, since the successful fetch above replaced it.
    storeAds(parse(stored));
    // The failures are: an envelope with success false, a server error, a dropped connection, and
    // one malformed link, which fails the whole answer.
    const std::pair<const char *, FakeReply> failures[] = {
        {"success false", FakeReply::json(parse(R"({"success":false,"ads":[{"url":"https://x.example.com"}]})"))},
        {"status 500", FakeReply::json(adsAnswer("[]"), 500)},
        {"network failure", FakeReply::drop()},
        {"priority as text", FakeReply::json(adsAnswer(R"([{"url":"https://x.example.com","priority":"1"}])"))},
    };
    for (const auto &[label, reply] : failures) {
        backend().route("GET", kAdsPath, reply);
        links = storagetest::run(repository->fetchAdLinks());
        ASSERT_EQ(links.size(), 1) << label;
        EXPECT_EQ(links.first().id, QStringLiteral("old")) << label;
        // Only to see that nothing is stored after the answer.
        testsupport::spinFor(20);
        // The box must still hold exactly the old list, untouched by the failed answer.
        EXPECT_EQ(adsBox->get(AdRepository::cacheKey), parse(stored)) << label;
    }
}

// --- AdCubit ---

TEST_F(AdTest, ActiveUrlsAreTheEnabledLinksByPriorityKeepingListOrderOnTies) {
    // Expected order: the link without a priority reads as 0 and comes first, the disabled u1-off
    // is dropped, the two priority-3 links keep their list order, then 5.
    storeAds(parse(R"([{"url":"u5","priority":5},{"url":"u1-off","priority":1,"enabled":false},)"
                   R"({"url":"u3a","priority":3},{"url":"u3b","priority":3},{"url":"u0"}])"));
    AdCubit cubit(std::make_shared<AdRepository>(std::shared_ptr<ApiClient>(client())));
    EXPECT_EQ(cubit.getActiveAdUrls(), (QStringList{"u0", "u3a", "u3b", "u5"}));
}

TEST_F(AdTest, AnEmptyFetchKeepsTheLinksItHas) {
    storeAds(parse(R"([{"url":"https://kept.example.com"}])"));
    backend().route("GET", kAdsPath, FakeReply::json(adsAnswer("[]")));
    AdCubit cubit(std::make_shared<AdRepository>(std::shared_ptr<ApiClient>(client())));
    // Awaits the fetch directly, unlike the registry's factory, so the empty answer has surely
    // arrived before the check.
    storagetest::run([](AdCubit &c) -> QCoro::Task<void> { co_await c.fetchAds(); }(cubit));
    EXPECT_EQ(cubit.getActiveAdUrls(), QStringList{"https://kept.example.com"});
}

// --- The gate ---

TEST_F(AdTest, WithShowAdsOffOrUnknownTheGateAnswersTrueAndTouchesNothing) {
    registerAds();
    storeAds(parse(R"([{"url":"https://ads.example.com"}])"));
    // No flags are provided yet, so show_ads is unknown here. It is then set off explicitly, and
    // both cases answer true.
    EXPECT_EQ(gate(), std::optional<bool>(true));  // no flags above the view
    provideFlags(false);
    EXPECT_EQ(gate(), std::optional<bool>(true));

    // Only to see that nothing more happens.
    testsupport::spinFor(50);
    // No cubit, no opened page and no fetch show that the gate stopped before touching the ads.
    EXPECT_EQ(cubitsCreated, 0);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(backend().requestsTo(kAdsPath).isEmpty());
}

TEST_F(AdTest, TheLowestPriorityNumberAmongEnabledLinksOpens) {
    registerAds();
    provideFlags(true);
    // Priority 1 is disabled, so 3 is the lowest enabled number and beats 5.
    storeAds(parse((QByteArray(R"([{"url":")") + urlOfPriority(5).toUtf8() + R"(","priority":5},)" +
                    R"({"url":")" + urlOfPriority(1).toUtf8() + R"(","priority":1,"enabled":false},)" +
                    R"({"url":")" + urlOfPriority(3).toUtf8() + R"(","priority":3}])")
                       .constData()));

    EXPECT_EQ(gate(), std::optional<bool>(true));
    EXPECT_EQ(opened, QList<QUrl>{QUrl(urlOfPriority(3))});
    EXPECT_EQ(cubitsCreated, 1);
}

TEST(AdAddressFilterTest, OnlyTrimmedWebAddressesWithAHostAreKept) {
    const struct {
        QStringList urls;
        QList<QUrl> kept;
    } cases[] = {
        {{"  https://ads.example.com/p?q=1 \n"}, {QUrl("https://ads.example.com/p?q=1")}},
        {{"ads.example.com/page", "http://b.example.com"}, {QUrl("http://b.example.com")}},
        {{"ftp://files.example.com/ad", "javascript:alert(1)", "file:///etc/passwd"}, {}},
        {{"https://", "http:///path", "https:?x"}, {}},
        {{"", "   "}, {}},
        {{"HTTPS://Upper.Example.com/x", "https://second.example.com"},
         {QUrl("HTTPS://Upper.Example.com/x"), QUrl("https://second.example.com")}},
    };
    // Entries are kept trimmed and in input order. A scheme other than http or https, a missing
    // host, or an empty string drops the entry, and an upper-case scheme is still accepted.
    for (const auto &c : cases) EXPECT_EQ(LinuxAdViewer::usableAddresses(c.urls), c.kept) << c.urls.join(" | ").toStdString();
}

TEST_F(AdTest, TheGateSkipsUnusableAddressesAndAnswersTrueWhenNoneIsLeft) {
    registerAds();
    provideFlags(true);
    // The priority-0 link is tried first but has no scheme, so the trimmed priority-1 link opens.
    storeAds(parse(R"([{"url":"ads.example.com/no-scheme","priority":0},{"url":" https://ok.example.com/a ","priority":1}])"));
    EXPECT_EQ(gate(), std::optional<bool>(true));
    EXPECT_EQ(opened, QList<QUrl>{QUrl("https://ok.example.com/a")});

    // Clearing the registry makes the next gate build a new cubit, which sees the new box
    // contents.
    sl.reset();
    registerAds();
    opened.clear();
    // Neither address passes the filter, so the gate answers true without opening anything.
    storeAds(parse(R"([{"url":"ftp://ads.example.com"},{"url":"https://"}])"));
    EXPECT_EQ(gate(), std::optional<bool>(true));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(AdTest, FirstGateOnAnEmptyBoxOpensNothingAndALaterOneOpensTheFetchedLink) {
    registerAds();
    provideFlags(true);
    backend().route("GET", kAdsPath, FakeReply::json(adsAnswer(R"([{"url":"https://fetched.example.com/ad"}])")));

    // This gate creates the cubit while the box is still empty, so it has no link to open yet.
    EXPECT_EQ(gate(), std::optional<bool>(true));
    EXPECT_TRUE(opened.isEmpty());
    // The fetch started with AdCubit's creation delivers the links to later gates.
    ASSERT_TRUE(testsupport::spinUntil([] { return !sl.get<AdCubit>()->state().isEmpty(); }));

    EXPECT_EQ(gate(), std::optional<bool>(true));
    EXPECT_EQ(opened, QList<QUrl>{QUrl("https://fetched.example.com/ad")});
    EXPECT_EQ(cubitsCreated, 1);
    // The second gate reuses the first cubit: one creation and one fetch in total.
    EXPECT_EQ(backend().requestsTo(kAdsPath).size(), 1);
}

TEST_F(AdTest, TheOpenersAnswerIsTheGatesAndItsFailureAnswersFalse) {
    registerAds();
    provideFlags(true);
    storeAds(parse(R"([{"url":"https://ads.example.com"}])"));

    // A false from the opener becomes the gate's answer. A thrown error also answers false, and
    // both attempts still reach the opener.
    openerAnswer = false;
    EXPECT_EQ(gate(), std::optional<bool>(false));
    openerFails = true;
    EXPECT_EQ(gate(), std::optional<bool>(false));
    EXPECT_EQ(opened.size(), 2);
}

TEST_F(AdTest, AGateForAViewThatIsGoneAnswersNothing) {
    registerAds();
    provideFlags(true);
    storeAds(parse(R"([{"url":"https://ads.example.com"}])"));
    // The context outlives its view. The gate must notice the deletion before doing anything,
    // which is why no cubit is created.
    auto *view = new QObject();
    ViewContext context(view);
    delete view;

    EXPECT_EQ(gate(context), std::nullopt);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(cubitsCreated, 0);

    // A live view with the same setup opens the link, showing that the nullopt came from the
    // deleted view alone.
    QObject live;
    EXPECT_EQ(gate(ViewContext(&live)), std::optional<bool>(true));
    EXPECT_EQ(opened.size(), 1);
}

}  // namespace
