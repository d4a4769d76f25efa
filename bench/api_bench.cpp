// Web-service client benchmarks:
// - a cache hit of a stored 50 KB JSON answer against parsing the same JSON from memory (ratio printed; goal
//   at most 1.5x), for the memory store and the box store, and with the decoded body not remembered;
// - GET requests on a kept-alive loopback HTTPS connection: the client with pins against the same client without
//   (the pin check's cost; goal at most 1.05x), measured apart and taking turns, and the client against a bare
//   QNetworkAccessManager (the client's own request path); the TLS handshakes per run are counted (one per
//   connection means no extra round trip per request).
#include "bench_common.h"

#include "core/api/api_client.h"
#include "core/api/box_cache_store.h"
#include "core/constants/env.h"
#include "core/services/box.h"
#include "fakes/fake_services.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

// A movie-database list answer of about 50 KB.
QByteArray fiftyKilobyteJson() {
    QByteArray json = R"({"page":1,"results":[)";
    for (int i = 0; json.size() < 50 * 1024 - 600; ++i) {
        if (i) json += ',';
        json += QStringLiteral(R"({"adult":false,"backdrop_path":"/backdrop%1.jpg","id":%1,"title":"Title number %1",)"
                               R"("original_language":"hi","original_title":"Original title %1","overview":"An overview )"
                               R"(of the film with the number %1, long enough to look like a real one.","poster_path":)"
                               R"("/poster%1.jpg","media_type":"movie","genre_ids":[18,53,%1],"popularity":%1.5,)"
                               R"("release_date":"2024-11-02","vote_average":7.4,"vote_count":%1})")
                    .arg(i)
                    .toUtf8();
    }
    json += R"(],"total_pages":1,"total_results":100})";
    return json;
}

const QByteArray &payload() {
    static const QByteArray json = fiftyKilobyteJson();
    return json;
}

QCoro::Task<void> collect(QCoro::Task<ApiResponse> task, ApiResponse *out, bool *done) {
    try {
        *out = co_await task;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "request failed: %s\n", e.what());
    }
    *done = true;
}

ApiResponse await(QCoro::Task<ApiResponse> task) {
    ApiResponse response;
    bool done = false;
    collect(std::move(task), &response, &done);
    while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return response;
}

const QString kCachedAddress = QStringLiteral("https://127.0.0.2/3/trending/movie/day");

void BM_ParseJson50KB(benchmark::State &state) {
    const QByteArray &json = payload();
    for (auto _ : state) {
        engine::Value v = engine::Value::fromJsonText(json);
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(state.iterations() * json.size());
}
BENCHMARK(BM_ParseJson50KB);

// Serves `addresses` stored answers in turn. With one address every hit after the first finds the decoded body
// remembered; with more addresses than the client remembers, every hit decodes the stored body again.
void cacheHit(benchmark::State &state, std::shared_ptr<CacheStore> store, int addresses = 1) {
    Env::loadFromString(QStringLiteral("TMDB_BASE_URL=https://127.0.0.2/3\n"));
    QStringList keys;
    for (int i = 0; i < addresses; ++i) {
        CacheEntry entry;
        entry.key = kCachedAddress + QStringLiteral("?page=%1").arg(i);
        entry.headers = HttpHeaders{{"Cache-Control", "max-age=31536000"}, {"Content-Type", "application/json"}};
        entry.body = QByteArray(payload().constData(), payload().size());  // a buffer of its own
        entry.storedAtMs = QDateTime::currentMSecsSinceEpoch();
        store->put(entry);
        keys << entry.key;
    }
    ApiClientSettings settings;
    settings.cacheOptions = CacheOptions::clientWide(store);
    ApiClient api(settings);
    qsizetype next = 0;
    for (auto _ : state) {
        ApiResponse r = await(api.get(keys[next]));
        next = (next + 1) % keys.size();
        if (r.statusCode != 304) state.SkipWithError("not served from the cache");
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(state.iterations() * payload().size());
    Env::reset();
}

void BM_CacheHit50KB_Memory(benchmark::State &state) { cacheHit(state, std::make_shared<MemoryCacheStore>()); }
BENCHMARK(BM_CacheHit50KB_Memory);

void BM_CacheHit50KB_MemoryUnremembered(benchmark::State &state) {
    cacheHit(state, std::make_shared<MemoryCacheStore>(), 40);
}
BENCHMARK(BM_CacheHit50KB_MemoryUnremembered);

void BM_CacheHit50KB_Box(benchmark::State &state) {
    QTemporaryDir dir;
    auto store = std::make_shared<BoxCacheStore>([&] { return dir.path(); });
    if (!store->isPersistent()) {
        state.SkipWithError("the cache box could not be opened");
        return;
    }
    cacheHit(state, store);
    auto close = []() -> QCoro::Task<void> { co_await Boxes::closeAll(); };
    close();
}
BENCHMARK(BM_CacheHit50KB_Box);

// One set of loopback fakes for the request benchmarks, made at first use and freed before the application
// object goes.
std::unique_ptr<fakes::FakeServices> g_services;
fakes::FakeServices &services() {
    if (!g_services) g_services = std::make_unique<fakes::FakeServices>();
    return *g_services;
}

const QString kSmallPath = QStringLiteral("/3/bench/small");

// A client on a kept-alive connection to the movie database's fake; `pinned` false lists the host as unpinned, so
// the pair differs only in the pin check.
struct KeptAliveClient {
    explicit KeptAliveClient(fakes::FakeServices &fakes, bool pinned) {
        ApiClientSettings settings;
        settings.extraCaCertificates = fakes.caCertificates();
        settings.cacheOptions = CacheOptions::clientWide(std::make_shared<MemoryCacheStore>());
        if (!pinned) settings.unpinnedHosts << fakes.movieDatabase().host();
        api = std::make_unique<ApiClient>(settings);
        options.cache = CacheOptions::bypass();
        address = fakes.movieDatabase().origin() + kSmallPath;
        once();  // opens the connection
    }
    void once() {
        ApiResponse r = await(api->get(address, {}, options));
        if (r.statusCode != 200) std::fprintf(stderr, "unexpected status %d\n", r.statusCode);
        benchmark::DoNotOptimize(r);
    }
    std::unique_ptr<ApiClient> api;
    ApiRequestOptions options;
    QString address;
};

fakes::FakeServices &smallAnswerServices() {
    fakes::FakeServices &fakes = services();
    fakes.reset();
    fakes.movieDatabase().route("GET", kSmallPath, fakes::FakeReply::json(QByteArray(R"({"ok":true})")));
    Env::loadFromString(fakes.envText());
    return fakes;
}

void clientRequests(benchmark::State &state, bool pinned) {
    fakes::FakeServices &fakes = smallAnswerServices();
    {
        KeptAliveClient client(fakes, pinned);
        for (auto _ : state) client.once();
    }
    state.counters["tls_handshakes"] = fakes.movieDatabase().handshakeCount();
    state.counters["requests"] = double(fakes.movieDatabase().requests().size());
    Env::reset();
}

void BM_PinnedRequestKeptAlive(benchmark::State &state) { clientRequests(state, true); }
BENCHMARK(BM_PinnedRequestKeptAlive)->UseRealTime();

void BM_ClientUnpinnedRequestKeptAlive(benchmark::State &state) { clientRequests(state, false); }
BENCHMARK(BM_ClientUnpinnedRequestKeptAlive)->UseRealTime();

// The two clients above taking turns, each request timed on its own, so that a busy machine weighs on both alike.
// Counters: microseconds per pinned and per unpinned request, and their ratio.
void BM_PinnedAndUnpinnedInTurn(benchmark::State &state) {
    using Clock = std::chrono::steady_clock;
    fakes::FakeServices &fakes = smallAnswerServices();
    Clock::duration pinnedTime{}, unpinnedTime{};
    {
        KeptAliveClient pinned(fakes, true), unpinned(fakes, false);
        bool pinnedFirst = true;
        for (auto _ : state) {
            for (int turn = 0; turn < 2; ++turn) {
                const bool isPinned = (turn == 0) == pinnedFirst;
                const auto start = Clock::now();
                (isPinned ? pinned : unpinned).once();
                (isPinned ? pinnedTime : unpinnedTime) += Clock::now() - start;
            }
            pinnedFirst = !pinnedFirst;
        }
    }
    const double n = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    const double pinnedUs = std::chrono::duration<double, std::micro>(pinnedTime).count() / n;
    const double unpinnedUs = std::chrono::duration<double, std::micro>(unpinnedTime).count() / n;
    state.counters["pinned_us"] = pinnedUs;
    state.counters["unpinned_us"] = unpinnedUs;
    state.counters["ratio"] = unpinnedUs > 0 ? pinnedUs / unpinnedUs : -1;
    state.counters["tls_handshakes"] = fakes.movieDatabase().handshakeCount();
    Env::reset();
}
BENCHMARK(BM_PinnedAndUnpinnedInTurn)->UseRealTime();

// The same requests through a bare QNetworkAccessManager: no client, no interceptors, no pin check.
void BM_BareRequestKeptAlive(benchmark::State &state) {
    fakes::FakeServices &fakes = services();
    fakes.reset();
    fakes.movieDatabase().route("GET", kSmallPath, fakes::FakeReply::json(QByteArray(R"({"ok":true})")));
    QNetworkAccessManager nam;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates(QSslConfiguration::systemCaCertificates() + fakes.caCertificates());
    QNetworkRequest request(QUrl(fakes.movieDatabase().origin() + kSmallPath));
    request.setSslConfiguration(tls);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setRawHeader("Content-Type", "application/json");
    auto once = [&] {
        QNetworkReply *reply = nam.get(request);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        if (!reply->isFinished()) loop.exec();
        engine::Value v = engine::Value::fromJsonText(reply->readAll());
        benchmark::DoNotOptimize(v);
        reply->deleteLater();
    };
    once();
    for (auto _ : state) once();
    state.counters["tls_handshakes"] = fakes.movieDatabase().handshakeCount();
    state.counters["requests"] = double(fakes.movieDatabase().requests().size());
}
BENCHMARK(BM_BareRequestKeptAlive)->UseRealTime();

// Prints the usual table, then the ratios the goals are stated in.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions the medians stand for their benchmark; the other aggregates are left out.
        for (const Run &run : runs) {
            if (run.error_occurred) continue;
            std::string name = run.benchmark_name();
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name != "median") continue;
                name.resize(name.size() - std::string("_median").size());
                medians.insert(name);
            } else if (medians.count(name)) {
                continue;
            }
            times[name] = run.GetAdjustedRealTime();
            if (const auto c = run.counters.find("ratio"); c != run.counters.end()) inTurnRatio = c->second;
        }
    }
    void printRatios() const {
        auto ratio = [&](const char *a, const char *b) -> double {
            const auto ia = times.find(a), ib = times.find(b);
            return ia == times.end() || ib == times.end() || ib->second == 0 ? -1 : ia->second / ib->second;
        };
        std::printf("\ncache hit / parse, memory store: %.2fx (goal <= 1.5x)\n",
                    ratio("BM_CacheHit50KB_Memory", "BM_ParseJson50KB"));
        std::printf("cache hit / parse, box store:    %.2fx (goal <= 1.5x)\n", ratio("BM_CacheHit50KB_Box", "BM_ParseJson50KB"));
        std::printf("cache hit / parse, memory store, decoded body not remembered: %.2fx\n",
                    ratio("BM_CacheHit50KB_MemoryUnremembered", "BM_ParseJson50KB"));
        std::printf("pinned / unpinned client request on a kept-alive connection: %.3fx (goal <= 1.05x)\n",
                    ratio("BM_PinnedRequestKeptAlive/real_time", "BM_ClientUnpinnedRequestKeptAlive/real_time"));
        if (inTurnRatio > 0)
            std::printf("pinned / unpinned client request, taking turns:              %.3fx (the steadier figure on a "
                        "shared machine)\n",
                        inTurnRatio);
        std::printf("unpinned client / bare QNetworkAccessManager request:        %.3fx (the client's own path)\n",
                    ratio("BM_ClientUnpinnedRequestKeptAlive/real_time", "BM_BareRequestKeptAlive/real_time"));
        std::printf("pinned client / bare QNetworkAccessManager request:          %.3fx\n",
                    ratio("BM_PinnedRequestKeptAlive/real_time", "BM_BareRequestKeptAlive/real_time"));
    }
    std::map<std::string, double> times;
    std::set<std::string> medians;
    double inTurnRatio = -1;
};

}  // namespace

int main(int argc, char **argv) {
    bench::start(bench::Drawing::Nothing);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    g_services.reset();
    benchmark::Shutdown();
    return 0;
}
