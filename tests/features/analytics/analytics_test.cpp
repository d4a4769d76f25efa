/*
 * Tests the analytics repository and body builder against a fake signed backend, with boxes stored
 * in a temporary home. Each fixture test opens the analytics box, builds a repository whose
 * version reader is a counting coroutine that can also be held on a Latch or made to throw, sends
 * events, and then inspects the requests the fake logged at kPath. The tests cover key order in
 * the body, when appVersion goes out, creating and storing the installation id once per process
 * and reusing it after a restart, concurrent callers, and failures being swallowed. SetUp must
 * open boxes in the home before any test opens the analytics box.
 */
#include "features/analytics/data/analytics_api_service.h"
#include "features/analytics/data/analytics_event.h"
#include "features/analytics/data/analytics_repository.h"

#include "core/api/api_test_support.h"
#include "core/services/box.h"
#include "support/storage_test_support.h"
#include "support/test_home.h"

#include <QRegularExpression>

#include <coroutine>
#include <stdexcept>

namespace {

using fakes::FakeReply;
using fakes::FakeRequest;
using fakes::SignatureCheck;

const QString kPath = QStringLiteral("/api/app/analytics");
// Fits kIdFormat: 13 digits, then 32 lowercase hex digits. A test that stores it first never runs
// the creating path.
const QString kStoredId = QStringLiteral("zt_1700000000000_00112233445566778899aabbccddeeff");
// 13 digits covers millisecond times from 1'000'000'000'000 to 9'999'999'999'999, the range tried
// in the Format test.
const QRegularExpression kIdFormat(QStringLiteral("^zt_[0-9]{13}_[0-9a-f]{32}$"));

// Holds a coroutine until opened.
struct Latch {
    bool open = false;
    // Only one suspended coroutine is kept. Every test that uses the latch has a single version
    // read waiting on it.
    std::coroutine_handle<> waiting;

    // open is set before resuming, so any later co_await passes straight through. exchange empties
    // waiting first, so the poll on latch.waiting sees nullptr again after the release.
    void release() {
        open = true;
        if (auto h = std::exchange(waiting, {})) h.resume();
    }
    auto operator co_await() {
        struct Awaiter {
            Latch *latch;
            bool await_ready() const { return latch->open; }
            void await_suspend(std::coroutine_handle<> h) { latch->waiting = h; }
            void await_resume() {}
        };
        return Awaiter{this};
    }
};

// The tests compare these lists in order, so they check the order of keys in the body, not just
// which keys it has.
QStringList keysOf(const FakeRequest &request) { return request.json().toMap().keys(); }
QString field(const FakeRequest &request, const char *key) {
    return request.json()[QString::fromLatin1(key)].toString();
}

class AnalyticsTest : public apitest::ApiFixture {
protected:
    // The base fixture is set up first so the fake backend exists. Every POST to kPath answers
    // "{}" unless a test routes it differently.
    void SetUp() override {
        ApiFixture::SetUp();
        ASSERT_TRUE(m_home.isValid());
        m_home.openBoxesIn();
        backend().route("POST", kPath, FakeReply::json(QByteArray("{}")));
    }
    // The home is left before the base teardown, the reverse of SetUp.
    void TearDown() override {
        m_home.leave();
        ApiFixture::TearDown();
    }

    // Any accepts the id text. FailedStoreLosesTheProcessButNotTheNextStart passes Map so that
    // storing it fails.
    std::shared_ptr<Box> openBox(BoxValueType type = BoxValueType::Any) {
        BoxOpenOptions options;
        options.valueType = type;
        return storagetest::run(Boxes::open(QString::fromLatin1(AnalyticsRepository::kBoxName), options));
    }
    // A new process: the box closed and opened again, a new repository.
    std::shared_ptr<Box> restart() {
        // Closing every box forces the next open to read what was written to disk.
        storagetest::run(Boxes::closeAll());
        return openBox();
    }

    // Each repository gets its own API service over the fixture's client. The version is captured
    // by value, so later fixture changes affect only the counters and flags.
    std::unique_ptr<AnalyticsRepository> repository(QString version = QStringLiteral("1.4.2")) {
        auto api = std::make_shared<AnalyticsApiService>(std::shared_ptr<ApiClient>(client()));
        return std::make_unique<AnalyticsRepository>(api, [this, version]() -> QCoro::Task<QString> {
            // Counts before any wait or throw, so failed reads are counted too.
            ++versionReads;
            if (versionLatch) co_await *versionLatch;
            if (versionFails) throw std::runtime_error("no package information");
            co_return version;
        });
    }

    void send(AnalyticsRepository &repo, AnalyticsEvent event, AnalyticsEventDetails details = {}) {
        // sendEvent must never throw, even when the backend, the box or the version reader fails.
        EXPECT_NO_THROW(storagetest::run(repo.sendEvent(event, std::move(details))));
    }

    // Re-reads the fake's log on every call, so counts taken after a send see every attempt,
    // resends included.
    QList<FakeRequest> sent() const { return services().backend().requestsTo(kPath); }

    int versionReads = 0;
    bool versionFails = false;
    Latch *versionLatch = nullptr;

private:
    testsupport::TestHome m_home;
};

TEST(AnalyticsEventNames, WireNames) {
    const std::pair<AnalyticsEvent, const char *> table[] = {
        {AnalyticsEvent::appOpen, "app_open"},
        {AnalyticsEvent::search, "search"},
        {AnalyticsEvent::mediaView, "media_view"},
        {AnalyticsEvent::playStart, "play_start"},
    };
    for (const auto &[event, name] : table) EXPECT_EQ(analyticsEventWireName(event), QString::fromLatin1(name));
}

// --- The app_open body on a first and a later start ---

TEST_F(AnalyticsTest, FirstStartSendsIdEventAndVersionOnly) {
    auto box = openBox();
    auto repo = repository();
    send(*repo, AnalyticsEvent::appOpen);

    ASSERT_EQ(sent().size(), 1);
    const FakeRequest request = sent().first();
    EXPECT_EQ(request.method, QByteArray("POST"));
    EXPECT_EQ(request.signature, SignatureCheck::Valid);
    // Only a start that creates the id sends appVersion. Optional keys are absent because no
    // details were given.
    EXPECT_EQ(keysOf(request), (QStringList{"installationId", "event", "appVersion"}));
    EXPECT_EQ(field(request, "event"), QStringLiteral("app_open"));
    EXPECT_EQ(field(request, "appVersion"), QStringLiteral("1.4.2"));
    const QString id = field(request, "installationId");
    EXPECT_TRUE(kIdFormat.match(id).hasMatch()) << qPrintable(id);
    EXPECT_EQ(box->get(AnalyticsRepository::kInstallationIdKey).toString(), id);
    // The signature is checked as valid, yet the signing key itself must not appear in the body.
    EXPECT_FALSE(request.body.contains(services().signingKey().toUtf8()));
}

TEST_F(AnalyticsTest, LaterStartSendsTheSameIdWithoutVersion) {
    openBox();
    send(*repository(), AnalyticsEvent::appOpen);
    ASSERT_EQ(sent().size(), 1);
    const QString firstId = field(sent().first(), "installationId");

    auto box = restart();
    auto repo = repository(QStringLiteral("9.9.9"));
    send(*repo, AnalyticsEvent::appOpen);
    send(*repo, AnalyticsEvent::search, {.query = QStringLiteral("dune")});

    ASSERT_EQ(sent().size(), 3);
    EXPECT_EQ(keysOf(sent()[1]), (QStringList{"installationId", "event"}));
    EXPECT_EQ(field(sent()[1], "installationId"), firstId);
    EXPECT_EQ(field(sent()[1], "event"), QStringLiteral("app_open"));
    EXPECT_EQ(keysOf(sent()[2]), (QStringList{"installationId", "event", "query"}));
    // The second repository found the stored id, so it never read 9.9.9. No request from it
    // carries appVersion.
    EXPECT_EQ(versionReads, 1);  // only the run that created the id
    EXPECT_EQ(box->length(), 1);
    // No obsolete frames means the id was not rewritten on restart.
    EXPECT_EQ(box->obsoleteFrameCount(), 0);
    for (const auto &r : sent()) EXPECT_EQ(r.signature, SignatureCheck::Valid);
}

TEST_F(AnalyticsTest, EveryEventOfTheCreatingRunCarriesTheVersion) {
    openBox();
    auto repo = repository();
    send(*repo, AnalyticsEvent::appOpen);
    send(*repo, AnalyticsEvent::mediaView, {.mediaId = QStringLiteral("7"), .mediaType = QStringLiteral("tv")});
    ASSERT_EQ(sent().size(), 2);
    // appVersion stays last, after the optional keys, for every event of the creating run.
    EXPECT_EQ(keysOf(sent()[1]), (QStringList{"installationId", "event", "mediaId", "mediaType", "appVersion"}));
    EXPECT_EQ(versionReads, 1);
}

TEST_F(AnalyticsTest, EmptyVersionIsLeftOut) {
    openBox();
    send(*repository(QString()), AnalyticsEvent::appOpen);
    ASSERT_EQ(sent().size(), 1);
    EXPECT_EQ(keysOf(sent().first()), (QStringList{"installationId", "event"}));
}

TEST_F(AnalyticsTest, StoredEmptyIdIsReplaced) {
    auto box = openBox();
    // A stored empty text counts as no id, so a new one is made and this run sends appVersion.
    storagetest::run(box->put(AnalyticsRepository::kInstallationIdKey, QString()));
    send(*repository(), AnalyticsEvent::appOpen);
    ASSERT_EQ(sent().size(), 1);
    EXPECT_TRUE(kIdFormat.match(field(sent().first(), "installationId")).hasMatch());
    EXPECT_EQ(keysOf(sent().first()).last(), QStringLiteral("appVersion"));
}

// --- Optional keys: only when given and not empty, in a fixed order ---

struct OptionalCase {
    const char *name;
    AnalyticsEvent event;
    AnalyticsEventDetails details;
    QStringList expectedKeys;
};

TEST_F(AnalyticsTest, OptionalKeysOnlyWhenNotEmpty) {
    const QString s = QStringLiteral("x");
    const QString e;
    const OptionalCase table[] = {
        {"search with query", AnalyticsEvent::search, {.query = s}, {"query"}},
        {"search with empty query", AnalyticsEvent::search, {.query = e}, {}},
        {"search without query", AnalyticsEvent::search, {}, {}},
        {"media view", AnalyticsEvent::mediaView, {.mediaId = s, .mediaType = s}, {"mediaId", "mediaType"}},
        {"media view, empty type", AnalyticsEvent::mediaView, {.mediaId = s, .mediaType = e}, {"mediaId"}},
        {"play start", AnalyticsEvent::playStart, {.mediaId = s, .mediaType = s, .serverId = s},
         {"mediaId", "mediaType", "serverId"}},
        {"play start, empty server", AnalyticsEvent::playStart, {.mediaId = s, .mediaType = s, .serverId = e},
         {"mediaId", "mediaType"}},
        {"all four, given out of order", AnalyticsEvent::playStart,
         {.mediaId = s, .mediaType = s, .query = s, .serverId = s}, {"mediaId", "mediaType", "query", "serverId"}},
    };
    auto box = openBox();
    // With an id already stored no version is read, so every expected list ends at the optional
    // keys.
    storagetest::run(box->put(AnalyticsRepository::kInstallationIdKey, kStoredId));
    auto repo = repository();
    for (const auto &c : table) {
        SCOPED_TRACE(c.name);
        // Clearing the log leaves sent() holding only this case's request.
        services().backend().clearLog();
        send(*repo, c.event, c.details);
        ASSERT_EQ(sent().size(), 1);
        QStringList expected{"installationId", "event"};
        expected += c.expectedKeys;
        EXPECT_EQ(keysOf(sent().first()), expected);
        EXPECT_EQ(field(sent().first(), "installationId"), kStoredId);
        EXPECT_EQ(field(sent().first(), "event"), analyticsEventWireName(c.event));
        for (const QString &key : c.expectedKeys) EXPECT_EQ(sent().first().json()[key].toString(), s);
    }
}

TEST(AnalyticsBody, ValuesAreSentAsGiven) {
    const engine::ValueMap body = AnalyticsApiService::buildBody(
        kStoredId, AnalyticsEvent::playStart,
        {.mediaId = QStringLiteral("550"), .mediaType = QStringLiteral("movie"), .serverId = QStringLiteral("s2")},
        QStringLiteral("2.0.0"));
    // The exact text fixes the order: installationId, event, mediaId, mediaType, serverId,
    // appVersion.
    EXPECT_EQ(engine::Value(body).toJsonText(),
              QByteArray("{\"installationId\":\"") + kStoredId.toLatin1() +
                  "\",\"event\":\"play_start\",\"mediaId\":\"550\",\"mediaType\":\"movie\",\"serverId\":\"s2\","
                  "\"appVersion\":\"2.0.0\"}");
}

// --- Identifier format ---

TEST(AnalyticsInstallationId, Format) {
    const qint64 times[] = {1'000'000'000'000, 1'700'000'000'000, 9'999'999'999'999};
    for (qint64 t : times) {
        const QString id = AnalyticsRepository::generateInstallationId(t);
        EXPECT_TRUE(kIdFormat.match(id).hasMatch()) << qPrintable(id);
        EXPECT_TRUE(id.startsWith(QStringLiteral("zt_") + QString::number(t) + QLatin1Char('_')));
    }
    // The same time twice gives different ids, so the hex part does not come from the time alone.
    EXPECT_NE(AnalyticsRepository::generateInstallationId(1), AnalyticsRepository::generateInstallationId(1));
}

// --- Once per process, even under concurrent callers ---

TEST_F(AnalyticsTest, EventsBeforeInitShareOneIdStoredOnce) {
    auto box = openBox();
    auto repo = repository();
    Latch latch;
    versionLatch = &latch;

    storagetest::Outcome<bool> first, second;
    // Both sends start without waiting. The second arrives while the first is still creating the
    // id.
    storagetest::captureVoid(repo->sendEvent(AnalyticsEvent::appOpen), &first);
    storagetest::captureVoid(repo->sendEvent(AnalyticsEvent::search, {.query = QStringLiteral("q")}), &second);
    // The first caller is reading the version; the second waits for it.
    ASSERT_TRUE(testsupport::spinUntil([&] { return latch.waiting != nullptr; }));
    // The id is already stored before the version is known. Storing comes before the version read.
    EXPECT_EQ(box->length(), 1);
    // Nothing is posted while the version read is held.
    EXPECT_TRUE(sent().isEmpty());
    latch.release();

    ASSERT_TRUE(testsupport::spinUntil([&] { return first.done && second.done; }));
    EXPECT_FALSE(first.error);
    EXPECT_FALSE(second.error);
    ASSERT_TRUE(testsupport::spinUntil([&] { return sent().size() == 2; }));
    const QString id = field(sent()[0], "installationId");
    EXPECT_EQ(field(sent()[1], "installationId"), id);
    // Both events belong to the creating run, so both carry appVersion even though one waited.
    for (const auto &r : sent()) EXPECT_EQ(keysOf(r).last(), QStringLiteral("appVersion"));
    EXPECT_EQ(versionReads, 1);
    EXPECT_EQ(box->length(), 1);
    EXPECT_EQ(box->obsoleteFrameCount(), 0);  // written once
    EXPECT_EQ(box->get(AnalyticsRepository::kInstallationIdKey).toString(), id);
}

TEST_F(AnalyticsTest, ManyConcurrentCallersGetOneId) {
    auto box = openBox();
    auto repo = repository();
    QList<std::shared_ptr<storagetest::Outcome<QString>>> outcomes;
    // Five calls start before any finishes. Each must end with the same id, stored once, after one
    // version read.
    for (int i = 0; i < 5; ++i) {
        outcomes << std::make_shared<storagetest::Outcome<QString>>();
        storagetest::capture(repo->getInstallationId(), outcomes.last().get());
    }
    ASSERT_TRUE(testsupport::spinUntil([&] {
        for (const auto &o : outcomes)
            if (!o->done) return false;
        return true;
    }));
    for (const auto &o : outcomes) {
        ASSERT_TRUE(o->value);
        EXPECT_EQ(*o->value, *outcomes.first()->value);
    }
    EXPECT_EQ(box->obsoleteFrameCount(), 0);
    EXPECT_EQ(versionReads, 1);
}

// --- Failures are swallowed ---

TEST_F(AnalyticsTest, BackendFailuresAreSwallowedAndLaterEventsStillGo) {
    auto box = openBox();
    storagetest::run(box->put(AnalyticsRepository::kInstallationIdKey, kStoredId));
    auto repo = repository();
    const std::pair<const char *, FakeReply> table[] = {
        {"status 500", FakeReply::json(QByteArray("{}"), 500)},
        {"status 404", FakeReply::empty(404)},
        {"connection dropped", FakeReply::drop()},
        {"answer cut off", FakeReply::cutOff(QByteArray("{\"ok\":true}"))},
    };
    for (const auto &[name, reply] : table) {
        SCOPED_TRACE(name);
        services().backend().clearLog();
        backend().route("POST", kPath, reply);
        send(*repo, AnalyticsEvent::appOpen);
        // For example, if the fake saw two attempts on the dropped connection, the next successful
        // send makes the log three.
        const auto failedAttempts = sent().size();  // the client may resend on a dropped connection
        EXPECT_GE(failedAttempts, 1);
        backend().route("POST", kPath, FakeReply::json(QByteArray("{}")));
        send(*repo, AnalyticsEvent::appOpen);
        // A failed post leaves the repository usable; the next event is sent as normal.
        EXPECT_EQ(sent().size(), failedAttempts + 1);
    }
}

TEST_F(AnalyticsTest, WrongSigningKeyIsRejectedByTheFakeAndSwallowed) {
    openBox();
    // Only the services' key changes, so the fake logs one request with an invalid signature, and
    // the rejection is not retried or thrown.
    services().setSigningKey(QStringLiteral("another-key"));
    send(*repository(), AnalyticsEvent::appOpen);
    ASSERT_EQ(sent().size(), 1);
    EXPECT_EQ(sent().first().signature, SignatureCheck::Invalid);
}

TEST_F(AnalyticsTest, BoxNotOpenSendsNothing) {
    auto repo = repository();
    send(*repo, AnalyticsEvent::appOpen);
    openBox();
    // The first send found no open box, and that outcome holds for this repository.
    send(*repo, AnalyticsEvent::appOpen);  // initialisation is not retried in this process
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(AnalyticsTest, FailedStoreLosesTheProcessButNotTheNextStart) {
    // Storing fails before any version read, so versionReads stays 0 and no id is kept for this
    // process.
    auto box = openBox(BoxValueType::Map);  // refuses the text
    auto repo = repository();
    send(*repo, AnalyticsEvent::appOpen);
    send(*repo, AnalyticsEvent::search, {.query = QStringLiteral("q")});
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_FALSE(repo->installationId());
    EXPECT_TRUE(box->isEmpty());
    EXPECT_EQ(versionReads, 0);

    restart();
    // A new repository over a fresh Any box creates the id again, so appVersion is sent.
    send(*repository(), AnalyticsEvent::appOpen);
    ASSERT_EQ(sent().size(), 1);
    EXPECT_EQ(keysOf(sent().first()).last(), QStringLiteral("appVersion"));
}

TEST_F(AnalyticsTest, VersionFailureIsSwallowedAndTheIdKept) {
    auto box = openBox();
    versionFails = true;
    auto repo = repository();
    send(*repo, AnalyticsEvent::appOpen);
    EXPECT_TRUE(sent().isEmpty());
    // The id was stored before the version read failed, so the next send reuses it without reading
    // the version again and sends no appVersion.
    ASSERT_TRUE(repo->installationId());
    send(*repo, AnalyticsEvent::appOpen);
    ASSERT_EQ(sent().size(), 1);
    EXPECT_EQ(keysOf(sent().first()), (QStringList{"installationId", "event"}));
    EXPECT_EQ(field(sent().first(), "installationId"), box->get(AnalyticsRepository::kInstallationIdKey).toString());
}

}  // namespace
