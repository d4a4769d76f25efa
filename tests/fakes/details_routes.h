#pragma once

#include "fake_server.h"

namespace fakes {

// The title pages of the demo catalogue on the movie-database fake: /3/movie/{id}, /3/tv/{id} and
// /3/tv/{id}/season/{n}; unknown titles get the service's 404 error form.
void installDetailsRoutes(FakeServer &server);

// Discover narrowed by with_cast: the catalogue titles of `mediaType` the person is known for.
FakeReply discoverByCast(const FakeRequest &request, const QString &mediaType);

}  // namespace fakes
