/*
 * Tests the app's update check from end to end: comparing dotted version texts part by part as
 * integers, reading one version entry with strict JSON types, and the service that fetches the
 * published list, picks the entry marked latest (else the first) and compares it with the
 * installed version. Every failure along that path ends as "no update" plus one tagged log line
 * rather than an exception. VersionBloc turns one check into a Checking state followed by
 * UpdateAvailable or UpToDate. VersionFace exposes those states and opens the product website
 * through the URL launcher channel, which a fake messenger intercepts here.
 */
#include "features/version_manager/data/app_version_model.h"
#include "features/version_manager/data/version_manager_service.h"
#include "features/version_manager/presentation/version_bloc.h"
#include "features/version_manager/presentation/version_face.h"

#include "core/api/api_test_support.h"
#include "core/bloc/state_recorder.h"
#include "core/constants/api_constants.h"
#include "core/platform/engine_host.h"
#include "core/platform/url_launcher_client.h"
#include "support/storage_test_support.h"

#include "engine/channels.h"

#include <QLoggingCategory>

#include <stdexcept>

namespace {

using fakes::FakeReply;
using fakes::SignatureCheck;

// Route the fake backend answers; each VersionCheckTest routes its reply here before calling
// check().
const QString kPath = QStringLiteral("/api/app/versions");

// Wraps raw comma-separated entries in a successful envelope; an empty argument gives an empty
// list.
QByteArray versionsBody(const QByteArray &entries) {
    return QByteArray(R"({"success":true,"versions":[)") + entries + QByteArray("]}");
}

// --- Version comparison ---

TEST(VersionComparison, ComparesPartsAsIntegers) {
    struct Case {
        const char *remote;
        const char *installed;
        bool newer;
    };
    // Each part is compared as an integer and a missing or non-integer part counts as 0. Example:
    // "1.2.3-beta" against "1.2.3" compares 3-beta, read as 0, with 3, so it is not newer; "abc"
    // against "0.0.0" is 0 against 0, equal, so also not newer.
    const Case cases[] = {
        {"1.10.0", "1.2.0", true},        // numeric, not text order
        {"1.2.0", "1.10.0", false},
        {"1.2.0", "1.2", false},          // a missing part counts as 0
        {"1.2", "1.2.0", false},
        {"1.2.3-beta", "1.2.3", false},   // "3-beta" is no integer: 0
        {"1.2.3", "1.2.3-beta", true},
        {"1.2.3", "1.2.3", false},
        {"2.0.0", "1.99.99", true},
        {"1.2.2", "1.2.3", false},
        {"1.2.0.1", "1.2", true},
        {"1.2", "1.2.0.1", false},
        {"10", "9", true},
        {"abc", "0.0.0", false},
        {"", "0", false},
        {"0.0.1", "", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VersionManagerService::_isVersionNewer(QString::fromLatin1(c.remote), QString::fromLatin1(c.installed)),
                  c.newer)
            << c.remote << " vs installed " << c.installed;
}

// --- Reading a version entry ---

TEST(AppVersionModelRead, MissingKeysTakeDefaults) {
    // An empty map gives every default: version "1.0.0", both flags false, and empty id and notes.
    const AppVersionModel model = AppVersionModel::fromJson(engine::ValueMap{});
    EXPECT_EQ(model, AppVersionModel{});
    EXPECT_EQ(model.version, QStringLiteral("1.0.0"));
    EXPECT_FALSE(model.latest);
    EXPECT_FALSE(model.forceUpdate);
    EXPECT_TRUE(model.id.isEmpty());
    EXPECT_TRUE(model.releaseNotes.isEmpty());
}

// minimumSupported and updateUrl are read but not asserted here; the next test still holds them to
// their JSON kinds.
TEST(AppVersionModelRead, ReadsEveryKeptKey) {
    const engine::Value json = engine::Value::fromJsonText(
        R"({"_id":"v7","version":"2.1.0","minimumSupported":true,"latest":true,"forceUpdate":true,
            "updateUrl":"https://example.org","releaseNotes":"Faster start."})");
    const AppVersionModel model = AppVersionModel::fromJson(json);
    EXPECT_EQ(model.id, QStringLiteral("v7"));
    EXPECT_EQ(model.version, QStringLiteral("2.1.0"));
    EXPECT_TRUE(model.latest);
    EXPECT_TRUE(model.forceUpdate);
    EXPECT_EQ(model.releaseNotes, QStringLiteral("Faster start."));
}

// A present key of the wrong JSON kind throws std::runtime_error, and so does an entry that is not
// an object at all.
TEST(AppVersionModelRead, WrongKindOfAnyKeyFails) {
    const char *entries[] = {
        R"({"_id":7})",
        R"({"version":2})",
        R"({"minimumSupported":"yes"})",
        R"({"latest":1})",
        R"({"forceUpdate":"true"})",
        R"({"updateUrl":false})",
        R"({"releaseNotes":["a"]})",
        R"("2.0.0")",
    };
    for (const char *entry : entries)
        EXPECT_THROW(AppVersionModel::fromJson(engine::Value::fromJsonText(entry)), std::runtime_error) << entry;
}

// --- The check against the backend ---

class VersionCheckTest : public apitest::ApiFixture {
protected:
    // The installed version comes from this coroutine, not from the platform. It captures this, so
    // the fixture must outlive the service; each call bumps versionReads and throws when
    // versionFails is set.
    std::shared_ptr<VersionManagerService> service(QString installed = QStringLiteral("1.2.0")) {
        return std::make_shared<VersionManagerService>(std::shared_ptr<ApiClient>(client()),
                                                       [this, installed]() -> QCoro::Task<QString> {
                                                           ++versionReads;
                                                           if (versionFails) throw std::runtime_error("no package");
                                                           co_return installed;
                                                       });
    }
    void answer(FakeReply reply) { backend().route("GET", kPath, std::move(reply)); }
    void answerVersions(const QByteArray &entries) { answer(FakeReply::json(versionsBody(entries))); }

    // Builds a fresh service on every call and runs checkForUpdate to completion.
    std::optional<AppVersionModel> check(const QString &installed = QStringLiteral("1.2.0")) {
        return storagetest::run(service(installed)->checkForUpdate());
    }

    // Number of times the installed version was asked for, so a test can show the read happens
    // exactly once.
    int versionReads = 0;
    bool versionFails = false;
};

TEST_F(VersionCheckTest, NewerPublishedVersionIsAnUpdate) {
    answerVersions(R"({"_id":"a1","version":"1.10.0","latest":true,"forceUpdate":true,"releaseNotes":"New player."})");
    const auto update = check(QStringLiteral("1.2.0"));
    ASSERT_TRUE(update.has_value());
    EXPECT_EQ(update->version, QStringLiteral("1.10.0"));
    EXPECT_EQ(update->id, QStringLiteral("a1"));
    EXPECT_TRUE(update->forceUpdate);
    EXPECT_EQ(update->releaseNotes, QStringLiteral("New player."));

    // The fake backend records each request and checks its signature; this check must send exactly
    // one signed GET.
    const auto requests = backend().requestsTo(kPath);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().method, QByteArray("GET"));
    EXPECT_EQ(requests.first().signature, SignatureCheck::Valid);
}

TEST_F(VersionCheckTest, SameOrOlderVersionIsNoUpdate) {
    // "1.10" equals "1.10.0" because the missing third part counts as 0, so an equal version is no
    // update either.
    for (const char *installed : {"1.10.0", "1.10", "1.11.0"}) {
        answerVersions(R"({"version":"1.10.0","latest":true})");
        EXPECT_FALSE(check(QString::fromLatin1(installed)).has_value()) << installed;
    }
}

// The entry marked latest is chosen even when an earlier entry is higher: with 1.6.0 installed,
// 1.5.0 is chosen over 2.0.0, so nothing is offered. When two entries are marked, the first of
// them (1.7.0) wins, not the higher 1.8.0.
TEST_F(VersionCheckTest, EntryMarkedLatestWinsOverListOrder) {
    answerVersions(R"({"version":"2.0.0"},{"version":"1.5.0","latest":true})");
    EXPECT_FALSE(check(QStringLiteral("1.6.0")).has_value());

    answerVersions(R"({"version":"1.5.0"},{"version":"1.7.0","latest":true},{"version":"1.8.0","latest":true})");
    const auto update = check(QStringLiteral("1.6.0"));
    ASSERT_TRUE(update.has_value());
    EXPECT_EQ(update->version, QStringLiteral("1.7.0"));
}

// With nothing marked, the first entry (1.7.0) is chosen, not the highest (9.0.0).
TEST_F(VersionCheckTest, FirstEntryWhenNoneIsMarkedLatest) {
    answerVersions(R"({"version":"1.7.0"},{"version":"9.0.0"})");
    const auto update = check(QStringLiteral("1.6.0"));
    ASSERT_TRUE(update.has_value());
    EXPECT_EQ(update->version, QStringLiteral("1.7.0"));
}

// Each case must neither throw nor report an update. A wrongly typed later entry fails the whole
// answer even though the chosen entry reads fine.
TEST_F(VersionCheckTest, EveryFailureCountsAsNoUpdate) {
    const std::pair<const char *, FakeReply> cases[] = {
        {"success false", FakeReply::json(QByteArray(R"({"success":false,"versions":[{"version":"9.0.0"}]})"))},
        {"success missing", FakeReply::json(QByteArray(R"({"versions":[{"version":"9.0.0"}]})"))},
        {"success as text", FakeReply::json(QByteArray(R"({"success":"true","versions":[{"version":"9.0.0"}]})"))},
        {"status 500", FakeReply::json(versionsBody(R"({"version":"9.0.0"})"), 500)},
        {"status 404", FakeReply::json(QByteArray("{}"), 404)},
        {"connection dropped", FakeReply::drop()},
        {"empty list", FakeReply::json(versionsBody(""))},
        {"versions missing", FakeReply::json(QByteArray(R"({"success":true})"))},
        {"versions not a list", FakeReply::json(QByteArray(R"({"success":true,"versions":{"version":"9.0.0"}})"))},
        {"wrongly typed field", FakeReply::json(versionsBody(R"({"version":"9.0.0","forceUpdate":"yes"})"))},
        {"wrongly typed later entry", FakeReply::json(versionsBody(R"({"version":"9.0.0","latest":true},{"latest":"no"})"))},
        {"body not JSON", FakeReply::json(QByteArray("<html>oops</html>"))},
    };
    for (const auto &[name, reply] : cases) {
        answer(reply);
        std::optional<AppVersionModel> update;
        EXPECT_NO_THROW(update = check()) << name;
        EXPECT_FALSE(update.has_value()) << name;
    }
}

// A throwing installed-version read also ends as no update, and the read is not retried.
TEST_F(VersionCheckTest, UnreadableInstalledVersionCountsAsNoUpdate) {
    answerVersions(R"({"version":"9.0.0","latest":true})");
    versionFails = true;
    std::optional<AppVersionModel> update;
    EXPECT_NO_THROW(update = check());
    EXPECT_FALSE(update.has_value());
    EXPECT_EQ(versionReads, 1);
}

// A plain function pointer is all qInstallMessageHandler accepts, so captured messages go to this
// global; only lines with the tag are kept.
QStringList g_messages;
void recordMessage(QtMsgType, const QMessageLogContext &, const QString &message) {
    if (message.startsWith(QStringLiteral("[VersionManager]"))) g_messages.append(message);
}

// The version debug category is switched on so the failure line is emitted. Handler and rules are
// restored before any assertion, because a failing ASSERT returns early and would leave them
// installed. The line must not contain the backend host.
TEST_F(VersionCheckTest, FailureIsLoggedWithTag) {
    answer(FakeReply::json(QByteArray("{}"), 500));
    g_messages.clear();
    QLoggingCategory::setFilterRules(QStringLiteral("zentaphor.version.debug=true"));
    const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
    const auto update = check();
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    EXPECT_FALSE(update.has_value());
    ASSERT_EQ(g_messages.size(), 1) << g_messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(g_messages.first().startsWith(QStringLiteral("[VersionManager] Error checking version: ")))
        << g_messages.first().toStdString();
    EXPECT_FALSE(g_messages.first().contains(backend().host()));
}

// --- The state holder ---

class VersionBlocTest : public VersionCheckTest {
protected:
    // Checks the initial state, sends one check, waits for two states, then spins 50 ms so any
    // extra state would still be recorded before the bloc closes.
    std::vector<VersionState> run(const QString &installed) {
        auto bloc = std::make_shared<VersionBloc>(service(installed));
        StateRecorder<VersionBloc> recorder(*bloc);
        EXPECT_TRUE(std::holds_alternative<VersionInitial>(bloc->state()));
        bloc->add(CheckForUpdatesEvent{});
        EXPECT_TRUE(recorder.waitForCount(2));
        // Only to see that no further state follows.
        testsupport::spinFor(50);
        bloc->close();
        return recorder.states();
    }
};

TEST_F(VersionBlocTest, CheckingThenUpdateAvailable) {
    answerVersions(R"({"_id":"x","version":"1.3.0","latest":true,"releaseNotes":"Notes"})");
    const auto states = run(QStringLiteral("1.2.9"));
    ASSERT_EQ(states.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<VersionChecking>(states[0]));
    ASSERT_TRUE(std::holds_alternative<VersionUpdateAvailable>(states[1]));
    const AppVersionModel &version = std::get<VersionUpdateAvailable>(states[1]).version;
    EXPECT_EQ(version.version, QStringLiteral("1.3.0"));
    EXPECT_EQ(version.releaseNotes, QStringLiteral("Notes"));
}

// An equal version and a status 500 both end in UpToDate, so the state cannot tell a failed check
// from a current install.
TEST_F(VersionBlocTest, CheckingThenUpToDate) {
    for (const FakeReply &reply : {FakeReply::json(versionsBody(R"({"version":"1.2.9","latest":true})")),
                                   FakeReply::json(QByteArray("{}"), 500)}) {
        answer(reply);
        const auto states = run(QStringLiteral("1.2.9"));
        ASSERT_EQ(states.size(), 2u);
        EXPECT_TRUE(std::holds_alternative<VersionChecking>(states[0]));
        EXPECT_TRUE(std::holds_alternative<VersionUpToDate>(states[1]));
    }
}

}  // namespace

// --- The face the update wrapper uses ---

namespace {

// Stands in for the platform side of the URL launcher channel: records each call, answers success
// true, and registers itself with EngineHost. The destructor unregisters it, so it must outlive
// any pending call and no later test keeps a pointer to it.
class FakeUrlOpener {
public:
    FakeUrlOpener() {
        messenger.setMethodHandler(QString::fromLatin1(UrlLauncherClient::kChannel),
                                   [this](const engine::MethodCall &call, engine::MethodResultPtr result) {
                                       calls.append(call);
                                       result->success(true);
                                   });
        EngineHost::setMessengerForTesting(&messenger);
    }
    ~FakeUrlOpener() { EngineHost::setMessengerForTesting(nullptr); }

    engine::Messenger messenger;
    QList<engine::MethodCall> calls;
};

}  // namespace

TEST_F(VersionBlocTest, FaceShowsTheAvailableUpdate) {
    answerVersions(R"({"version":"1.3.0","latest":true,"forceUpdate":true,"releaseNotes":"Notes"})");
    VersionFace face(std::make_shared<VersionBloc>(service(QStringLiteral("1.2.0"))));
    EXPECT_FALSE(face.updateAvailable());
    // checking() is already true when checkForUpdates returns, before the reply arrives.
    face.checkForUpdates();
    EXPECT_TRUE(face.checking());
    ASSERT_TRUE(testsupport::spinUntil([&] { return !face.checking(); }));
    EXPECT_TRUE(face.updateAvailable());
    EXPECT_EQ(face.version(), QStringLiteral("1.3.0"));
    EXPECT_TRUE(face.forceUpdate());
    EXPECT_EQ(face.releaseNotes(), QStringLiteral("Notes"));
}

TEST(VersionFaceTest, UpdatePageOpensTheWebsiteExternally) {
    FakeUrlOpener opener;
    // A service without a client is enough here: opening the page makes no backend request.
    VersionFace face(std::make_shared<VersionBloc>(std::make_shared<VersionManagerService>(nullptr)));
    face.openUpdatePage();
    ASSERT_TRUE(testsupport::spinUntil([&] { return !opener.calls.isEmpty(); }));
    const engine::MethodCall call = opener.calls.first();
    EXPECT_EQ(call.method, QStringLiteral("launch"));
    EXPECT_EQ(call.arguments["url"].toString(), ApiConstants::productWebsite());
    EXPECT_EQ(call.arguments["mode"].toString(), QStringLiteral("external"));
}

TEST(VersionFaceTest, OwnCheckWithoutConfigurationFindsNoUpdate) {
    std::unique_ptr<VersionFace> face;
    // A default-built face must construct and check without configuration, ending up to date
    // rather than failing.
    ASSERT_NO_THROW(face = std::make_unique<VersionFace>());
    face->checkForUpdates();
    ASSERT_TRUE(testsupport::spinUntil([&] { return !face->checking(); }));
    EXPECT_TRUE(std::holds_alternative<VersionUpToDate>(face->bloc().state()));
}
