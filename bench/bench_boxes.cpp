// The encrypted watch history at scale: opening a library_box of 10,000 records, putting one record, compacting.
// The floor is what no opening can avoid: reading the file and AES-decrypting every value, without decoding.
// Run: bench_boxes [--benchmark_filter=...] [--benchmark_repetitions=N]; the last line prints open time / floor.
#include "bench_common.h"

#include "core/services/box.h"
#include "core/services/box_cipher.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>
#include <memory>

namespace {

// Every benchmark rebuilds the box with exactly this many records, keyed 0 to 9,999.
constexpr int kRecords = 10000;
const QString kBox = QStringLiteral("library_box");

// Set in main to a temporary folder before any benchmark runs; boxFile reads the box's file from
// it, and Boxes::init is given the same folder.
QTemporaryDir *g_dir = nullptr;

// One cipher with a fixed key, made once and shared, so the floor benchmark can decrypt what the
// box wrote.
std::shared_ptr<BoxCipher> cipher() {
    static const auto c = std::make_shared<BoxCipher>(QByteArray(32, '\x5a'));
    return c;
}

BoxOpenOptions options() {
    BoxOpenOptions o;
    o.cipher = cipher();
    o.valueType = BoxValueType::Map;
    return o;
}

// A watch-history record with the 19 keys the application stores, as varied as real ones.
engine::Value record(int id) {
    using engine::Value;
    // Every third id is a series: id 30 gets media_type "tv", season 2 and episode 5, while id 7
    // is a movie with both left null.
    const bool series = id % 3 == 0;
    const QString title = QStringLiteral("A Title Of Some Length %1").arg(id);
    engine::ValueMap m;
    m.insert(QStringLiteral("adult"), false);
    m.insert(QStringLiteral("backdrop_path"), QStringLiteral("/backdrop%1abcdefghij.jpg").arg(id));
    m.insert(QStringLiteral("id"), id);
    m.insert(QStringLiteral("title"), title);
    // Every fifth id is French: 30 gives "fr", 7 gives "en".
    m.insert(QStringLiteral("original_language"), id % 5 ? "en" : "fr");
    m.insert(QStringLiteral("original_title"), title);
    m.insert(QStringLiteral("overview"),
             QStringLiteral("An overview of the film or series number %1, long enough to look like the movie "
                            "database's own: a paragraph or two about who does what to whom, where, and why the "
                            "viewer should care about any of it at all.")
                 .arg(id));
    m.insert(QStringLiteral("poster_path"), QStringLiteral("/poster%1klmnopqrst.jpg").arg(id));
    m.insert(QStringLiteral("media_type"), series ? "tv" : "movie");
    m.insert(QStringLiteral("genre_ids"), engine::ValueList{18, 28 + id % 7, 878});
    m.insert(QStringLiteral("popularity"), 123.456 + id);
    // The year's last two digits are id % 25, zero-padded: id 7 gives "2007-05-17", id 30 gives
    // "2005-05-17".
    m.insert(QStringLiteral("release_date"), QStringLiteral("20%1-05-17").arg(id % 25, 2, 10, QLatin1Char('0')));
    m.insert(QStringLiteral("vote_average"), 5.0 + (id % 50) / 10.0);
    m.insert(QStringLiteral("vote_count"), 12034 + id);
    m.insert(QStringLiteral("progress"), (id % 100) / 100.0);
    m.insert(QStringLiteral("last_position_ms"), 3600000 + id);
    m.insert(QStringLiteral("season_number"), series ? Value(2) : Value());
    m.insert(QStringLiteral("episode_number"), series ? Value(5) : Value());
    // Day is 1 + id % 28 and minute id % 60, both two digits: id 30 gives
    // "2024-05-03T10:30:00.123".
    m.insert(QStringLiteral("last_watched_at"),
             QStringLiteral("2024-05-%1T10:%2:00.123").arg(1 + id % 28, 2, 10, QLatin1Char('0')).arg(id % 60, 2, 10, QLatin1Char('0')));
    return Value(std::move(m));
}

std::shared_ptr<Box> openBox() { return QCoro::waitFor(Boxes::open(kBox, options())); }

// Clearing first matters because the box persists between benchmarks and BM_PutOneRecord adds keys
// from 10,000 upward; each benchmark starts from the same 10,000 records, written in one putAll
// and closed so opening reads them from the file.
void buildLibrary() {
    auto box = openBox();
    QCoro::waitFor(box->clear());
    BoxEntries entries;
    for (int i = 0; i < kRecords; ++i) entries.append({i, record(i)});
    QCoro::waitFor(box->putAll(entries));
    QCoro::waitFor(box->close());
}

// The path the box's file is read from: the folder from main, the box name and ".hive".
QString boxFile() { return g_dir->filePath(kBox + QStringLiteral(".hive")); }

void BM_OpenLibraryBox(benchmark::State &state) {
    buildLibrary();
    qint64 entries = 0;
    // Only opening is timed; closing is paused so each iteration opens the box afresh without its
    // cost.
    for (auto _ : state) {
        auto box = openBox();
        entries = box->length();
        state.PauseTiming();
        QCoro::waitFor(box->close());
        state.ResumeTiming();
    }
    // The last box's length, to show the open really found all 10,000 records.
    state.counters["entries"] = double(entries);
    state.SetBytesProcessed(state.iterations() * QFile(boxFile()).size());
}

// Reading the file and decrypting every value, nothing more.
void BM_FloorReadAndDecrypt(benchmark::State &state) {
    buildLibrary();
    QByteArray plain;
    for (auto _ : state) {
        QFile file(boxFile());
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        qsizetype at = 0, total = 0;
        // Walks the file record by record: each starts with a little-endian 32-bit length that
        // counts the whole record, and the loop ends when fewer than 4 bytes remain.
        while (at + 4 <= bytes.size()) {
            const auto length = qsizetype(qFromLittleEndian<quint32>(bytes.constData() + at));
            const qsizetype value = at + 9;  // length, key kind and integer key
            // Decrypts only, leaving the plain bytes undecoded; summing their sizes keeps the work
            // from being optimised away.
            cipher()->decrypt(bytes.constData() + value, length - 13, plain);
            total += plain.size();
            at += length;
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(state.iterations() * QFile(boxFile()).size());
}

void BM_PutOneRecord(benchmark::State &state) {
    buildLibrary();
    auto box = openBox();
    // Keys start past the built records, so each put adds a new record instead of replacing one,
    // and the box grows over the run.
    int key = kRecords;
    for (auto _ : state) {
        QCoro::waitFor(box->put(key, record(key)));
        ++key;
    }
    QCoro::waitFor(box->close());
}

// Compacting the box after 1,000 of its records were written again.
void BM_Compact(benchmark::State &state) {
    buildLibrary();
    auto box = openBox();
    BoxEntries again;
    // Rewrites every tenth record (keys 0, 10, …, 9,990) with the same values.
    for (int i = 0; i < 1000; ++i) again.append({i * 10, record(i * 10)});
    for (auto _ : state) {
        state.PauseTiming();
        // The rewrite is untimed; it leaves superseded copies behind so each timed compact has the
        // same work to do.
        QCoro::waitFor(box->putAll(again));
        state.ResumeTiming();
        QCoro::waitFor(box->compact());
    }
    QCoro::waitFor(box->close());
}

BENCHMARK(BM_OpenLibraryBox)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorReadAndDecrypt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PutOneRecord)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Compact)->Unit(benchmark::kMillisecond);

// Console output, plus each benchmark's time per iteration for the ratio: the median when repetitions were asked
// for, else the single run. Real time and this thread's processor time both: on a shared machine the processor
// time is the steadier of the two.
class Reporter : public benchmark::ConsoleReporter {
public:
    struct Times {
        double real = 0;
        double cpu = 0;
    };
    // Times are taken from the run name's function part, so a median and its single runs share one
    // key; once a median is stored, later single runs of that name are skipped.
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const auto &run : runs) {
            if (run.iterations <= 0 || run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            const std::string &name = run.run_name.function_name;
            if (!median && medians.count(name)) continue;
            times[name] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
            if (median) medians.insert(name);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, Times> times;
    std::set<std::string> medians;
};

}  // namespace

int main(int argc, char **argv) {
    bench::start(bench::Drawing::Nothing);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    Boxes::init(dir.path());

    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Both times are needed for the open / floor ratio.
    const auto open = reporter.times.find("BM_OpenLibraryBox");
    const auto floor = reporter.times.find("BM_FloorReadAndDecrypt");
    // A missing time fails the run unless the first remaining argument starts with
    // --benchmark_filter, when a benchmark may have been left out on purpose.
    const bool filtered = argc > 1 && std::string(argv[1]).rfind("--benchmark_filter", 0) == 0;
    if ((open == reporter.times.end() || floor == reporter.times.end() || floor->second.real <= 0) && !filtered)
        bench::fail(QStringLiteral("the open or the floor benchmark gave no time"));
    // Each ratio needs positive floor times to divide by; the real and processor figures are
    // printed side by side.
    if (open != reporter.times.end() && floor != reporter.times.end() && floor->second.real > 0 && floor->second.cpu > 0)
        std::printf("open / floor = %.2f real time, %.2f processor time (goal: at most 3)\n",
                    open->second.real / floor->second.real, open->second.cpu / floor->second.cpu);
    benchmark::Shutdown();
    return 0;
}
