// The person page with a long filmography:
// - page: the desktop person layout with 1,000 credits against one with 20, from the page's creation (the push)
//   to the first frame with a row of the grid painted, medians over the runs (goal: at most 1.5x, the grid makes
//   its tiles lazily); the peak memory of the process is printed;
// - reading: PersonDetailsModel::fromJson of the 1,000-credit answer (decoding included) against decoding its
//   JSON alone (goal: at most 2x).
// Pictures load through the network-image provider from the service fakes' image server (on a thread of its
// own), as in the program. A run that does not reach what it times ends the program with the reason and exit
// status 1.
// Usage: bench_person [runs]   (under a display; bench/person.sh runs it under Xvfb)
#include "bench_common.h"
#include "fake_thread.h"

#include "core/constants/env.h"
#include "core/images/network_image_cache.h"
#include "core/images/network_image_provider.h"
#include "core/platform/engine_host.h"
#include "features/person_details/data/repositories/person_details_repository.h"
#include "features/person_details/presentation/bloc/person_details_bloc.h"
#include "features/person_details/presentation/person_details_face.h"

#include "core/api/api_types.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

QByteArray personJson(int credits) {
    QByteArray json = R"({"id":1,"name":"Bench Person","biography":"A long career.","profile_path":"/p.jpg",)"
                      R"("birthday":"1970-01-01","place_of_birth":"Somewhere","known_for_department":"Acting",)"
                      R"("combined_credits":{"cast":[)";
    for (int i = 0; i < credits; ++i) {
        if (i) json += ',';
        const bool series = i % 3 == 0;
        json += QStringLiteral(R"({"id":%1,"media_type":"%2","%3":"Credit number %1","%4":"%5-0%6-1%7",)"
                               R"("poster_path":"/poster%1.jpg","backdrop_path":"/backdrop%1.jpg","character":"Role %1",)"
                               R"("overview":"What happens in credit %1, told in a sentence or two.","vote_average":%8,)"
                               R"("vote_count":%1,"popularity":%1.5,"genre_ids":[18,53],"credit_id":"c%1"})")
                    .arg(i)
                    .arg(series ? "tv" : "movie", series ? "name" : "title",
                         series ? "first_air_date" : "release_date")
                    .arg(1950 + i % 70)
                    .arg(1 + i % 9)
                    .arg(i % 10)
                    .arg((i * 37 % 100) / 10.0)
                    .toUtf8();
    }
    json += "]}}";
    return json;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Answers at once with the given person.
class ReadyRepository : public PersonDetailsRepository {
public:
    explicit ReadyRepository(QByteArray json) : PersonDetailsRepository(nullptr), m_json(std::move(json)) {}
    QCoro::Task<std::optional<PersonDetailsModel>> getPersonDetails(qint64) override {
        ApiResponse response;
        response.statusCode = 200;
        response.data = engine::Value::fromJsonText(m_json);
        co_return readPerson(response);
    }

private:
    QByteArray m_json;
};

// Milliseconds from the page's creation to the first frame after a grid row was made.
double timePage(QQmlEngine &engine, QQuickWindow &window, const QByteArray &json) {
    auto bloc = std::make_shared<PersonDetailsBloc>(std::make_shared<ReadyRepository>(json));
    auto *face = new PersonDetailsFace(bloc, 1);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Zentaphor\nDesktopPersonDetailsScreen { width: 1280; height: 800 }",
                      QUrl::fromLocalFile(QStringLiteral("/bench/person.qml")));
    if (!component.isReady()) bench::fail(QStringLiteral("the person page: %1").arg(component.errorString()));
    QElapsedTimer clock;
    clock.start();
    QObject *object = component.beginCreate(engine.rootContext());
    if (!object) bench::fail(QStringLiteral("the person page was not created: %1").arg(component.errorString()));
    component.setInitialProperties(object, {{QStringLiteral("face"), QVariant::fromValue(face)}});
    component.completeCreate();
    auto *page = qobject_cast<QQuickItem *>(object);
    page->setParentItem(window.contentItem());

    double elapsed = -1;
    QEventLoop loop;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &loop, [&] {
        const auto *grid = page->property("grid").value<QQuickItem *>();
        if (!grid || grid->property("count").toInt() == 0) return;
        // A row is made once one of the grid's cells holds a credit's poster (the header, the footer and the
        // person's head are the grid's content too).
        const auto *content = grid->property("contentItem").value<QQuickItem *>();
        if (!content) return;
        const auto cells = content->childItems();
        const bool row = std::any_of(cells.begin(), cells.end(), [](const QQuickItem *cell) {
            const auto inside = cell->childItems();
            return std::any_of(inside.begin(), inside.end(), [](const QQuickItem *item) {
                return item->objectName() == QLatin1String("creditTile");
            });
        });
        if (!row) return;
        elapsed = clock.nsecsElapsed() / 1e6;
        loop.quit();
    });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    window.requestUpdate();
    loop.exec();
    if (elapsed < 0) bench::fail(QStringLiteral("the person page painted no grid row in 20 s"));
    delete page;
    delete face;
    return elapsed;
}

}  // namespace

int main(int argc, char **argv) {
    bench::start();
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    (void)EngineHost::context();  // keeps App, and with it its QML module, linked
    bench::FakeThread services;
    Env::loadFromString(services.envText);

    // Reading.
    const QByteArray big = personJson(1000);
    std::vector<double> decode, read;
    for (int r = 0; r < runs * 4; ++r) {
        QElapsedTimer clock;
        clock.start();
        const engine::Value value = engine::Value::fromJsonText(big);
        decode.push_back(clock.nsecsElapsed() / 1e6);
        clock.restart();
        const engine::Value again = engine::Value::fromJsonText(big);
        const PersonDetailsModel person = PersonDetailsModel::fromJson(again.toMap());
        read.push_back(clock.nsecsElapsed() / 1e6);
        if (person.movieCredits().size() + person.tvCredits().size() != 1000 || value.isNull())
            bench::fail(QStringLiteral("the 1000-credit answer read %1 credits")
                            .arg(person.movieCredits().size() + person.tvCredits().size()));
    }
    const double decodeMs = median(decode), readMs = median(read);
    std::printf("reading 1000 credits: decode %.2f ms, decode + fromJson %.2f ms, ratio %.2f (goal <= 2)\n", decodeMs,
                readMs, readMs / decodeMs);

    // The holder and face alone, without the page.
    for (const QByteArray *json : {&big}) {
        std::vector<double> times;
        for (int r = 0; r < runs; ++r) {
            auto bloc = std::make_shared<PersonDetailsBloc>(std::make_shared<ReadyRepository>(*json));
            PersonDetailsFace face(bloc, 1);
            QElapsedTimer clock;
            clock.start();
            face.load();
            while (face.status() != LoadStatus::Loaded) {
                if (clock.elapsed() > 20000) bench::fail(QStringLiteral("the person holder did not load in 20 s"));
                QCoreApplication::processEvents();
            }
            times.push_back(clock.nsecsElapsed() / 1e6);
        }
        std::printf("holder and face with 1000 credits: %.1f ms\n", median(times));
    }

    // The page.
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QTemporaryDir imageFolder;
    NetworkImageCache::Settings imageSettings;
    imageSettings.directory = imageFolder.filePath(QStringLiteral("network_images"));
    imageSettings.extraCaCertificates = services.caCertificates;
    // On a thread of its own, as the program's cache.
    auto *images = new NetworkImageCache(imageSettings);
    NetworkImageCache::runOnOwnThread(images);
    const bench::ThreadStop stopImages(images->thread());
    NetworkImageProvider::install(&engine, images);
    QQuickWindow window;
    window.resize(1280, 800);
    window.show();
    const QByteArray small = personJson(20);
    std::vector<double> few, many;
    // Warms the QML caches, and the image server's stored pictures of both pages.
    timePage(engine, window, small);
    timePage(engine, window, big);
    for (int r = 0; r < runs; ++r) {
        images->clearAll();  // every run fetches its pictures, as a first visit does
        few.push_back(timePage(engine, window, small));
        images->clearAll();
        many.push_back(timePage(engine, window, big));
    }
    const double fewMs = median(few), manyMs = median(many);
    std::printf("desktop page to the first grid row: 20 credits %.1f ms, 1000 credits %.1f ms, ratio %.2f (goal <= 1.5)\n",
                fewMs, manyMs, manyMs / fewMs);
    std::printf("peak memory: %ld MB\n", peakKilobytes() / 1024);
    return 0;
}
