#pragma once

#include "fake_server.h"

#include <QJsonArray>

namespace fakes {

// The title pages of the demo catalogue on the movie-database fake: /3/movie/{id}, /3/tv/{id} and
// /3/tv/{id}/season/{n}; unknown titles get the service's 404 error form.
void installDetailsRoutes(FakeServer &server);

// The cast of the catalogue's title `id` of `mediaType` ("movie" or "tv") as its details answer lists it: the
// catalogue people known for it first, then the other catalogue people, then made-up supporting actors.
QJsonArray castOf(qint64 id, const QString &mediaType);

// Discover narrowed by with_cast: the catalogue titles of `mediaType` the person is known for.
FakeReply discoverByCast(const FakeRequest &request, const QString &mediaType);

}  // namespace fakes
