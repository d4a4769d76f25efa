// Web-service client benchmarks:
// - a cache hit of a stored 50 KB JSON answer against parsing the same JSON from memory (ratio printed; goal
//   at most 1.5x), for the memory store and the box store, and with the decoded body not remembered;
// - pinned GET requests on a kept-alive loopback HTTPS connection against the same requests through a bare
//   QNetworkAccessManager without pin checks; the TLS handshakes per run are counted (one means no extra round
//   trip per request).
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

#include <cstdio>
#include <map>
#include <memory>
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

void BM_PinnedRequestKeptAlive(benchmark::State &state) {
    fakes::FakeServices &fakes = services();
    fakes.reset();
    fakes.movieDatabase().route("GET", kSmallPath, fakes::FakeReply::json(QByteArray(R"({"ok":true})")));
    Env::loadFromString(fakes.envText());
    ApiClientSettings settings;
    settings.extraCaCertificates = fakes.caCertificates();
    settings.cacheOptions = CacheOptions::clientWide(std::make_shared<MemoryCacheStore>());
    ApiClient api(settings);
    ApiRequestOptions options;
    options.cache = CacheOptions::bypass();
    const QString address = fakes.movieDatabase().origin() + kSmallPath;
    await(api.get(address, {}, options));  // opens the connection
    for (auto _ : state) {
        ApiResponse r = await(api.get(address, {}, options));
        benchmark::DoNotOptimize(r);
    }
    state.counters["tls_handshakes"] = fakes.movieDatabase().handshakeCount();
    state.counters["requests"] = double(fakes.movieDatabase().requests().size());
    Env::reset();
}
BENCHMARK(BM_PinnedRequestKeptAlive)->UseRealTime();

void BM_UnpinnedRequestKeptAlive(benchmark::State &state) {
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
BENCHMARK(BM_UnpinnedRequestKeptAlive)->UseRealTime();

// Prints the usual table, then the ratios the goals are stated in.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            if (!run.error_occurred) times[run.benchmark_name()] = run.GetAdjustedRealTime();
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
        std::printf("pinned / unpinned request on a kept-alive connection: %.2fx\n",
                    ratio("BM_PinnedRequestKeptAlive/real_time", "BM_UnpinnedRequestKeptAlive/real_time"));
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char **argv) {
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
