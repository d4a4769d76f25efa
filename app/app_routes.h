#pragma once

#include "core/models/media_list_model.h"
#include "core/router/route_table.h"

#include <QString>

#include <vector>

// The application's routes: the tabbed shell's four branches (with "Active Search" under /search) and the
// top-level pages, one row each. A new route is one more row in appRoutes().
namespace AppRoutes {

// Every route, in the order locations are matched.
std::vector<RouteDefinition> rows();

// Hands the rows to AppRouter, unless it has a table already (the table is made once per process).
void install();

// The embed host's address followed by "/embed/movie/1368337".
QString defaultEmbedPage();
// The model of a title page opened without a MediaListModel: id and type from the path, title "Loading...".
MediaListModel placeholderMedia(qint64 id, const QString &type);

}  // namespace AppRoutes
