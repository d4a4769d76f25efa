// Default answers of each fake web service. Add a service's endpoints here (with fixtures under fixtures/) so
// every test that starts FakeServices gets them; a test overrides any of them with FakeServer::route.
#include "fake_services.h"

namespace fakes {

void installMovieDatabaseDefaults(FakeServer &server) {
    // The movie database's own error form for unknown resources.
    server.setFallback([](const FakeRequest &) {
        return FakeReply::json(
            QByteArray(R"({"success":false,"status_code":34,"status_message":"The resource you requested could not be found."})"),
            404);
    });
    server.route("GET", QStringLiteral("/3/trending/movie/day"), FakeReply::fixture(QStringLiteral("movie_database/trending_movie_day.json")));
}

void installBackendDefaults(FakeServer &server) {
    server.setFallback([](const FakeRequest &) { return FakeReply::json(QByteArray(R"({"error":"Not found"})"), 404); });
}

void installStreamBackendDefaults(FakeServer &server) { (void)server; }

void installMovieBoxDefaults(FakeServer &server) { (void)server; }

void installSubtitlesDefaults(FakeServer &server) { (void)server; }

void installSportsDefaults(FakeServer &server) { (void)server; }

}  // namespace fakes
