#pragma once

#include "core/models/media_list_model.h"
#include "engine/value.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>

class ApiClient;

// Multi-search over the movie database: the first two result pages, filtered to what a search page can show.
// Holds only its client; caching is left to the client's response cache.
class SearchRepository {
public:
    // The current local time; injectable so tests can fix "today".
    using Clock = std::function<QDateTime()>;

    // Queries of at least this many characters bypass the response cache.
    static constexpr int kBypassCacheLength = 4;

    explicit SearchRepository(std::shared_ptr<ApiClient> client, Clock now = {});
    // The web-service client this holds (shared or its own, as the registry made it).
    const std::shared_ptr<ApiClient> &client() const { return m_client; }

    // Films, series and people matching `query`, page 1's entries before page 2's, in the service's order.
    // Never raises: a blank query, a failed request or an unreadable answer yields an empty list.
    QCoro::Task<QList<MediaListModel>> search(QString query);

    // Whether a search page can show the entry: a film, series or person with an image; a film or series only
    // once released (by `release_date` or `first_air_date`, not later than `now`). Raises ModelReadError for a
    // value of the wrong kind.
    static bool accepts(const engine::ValueMap &entry, const QDateTime &now);
    // The entry as a list item; a person carries its name, department and profile picture.
    static MediaListModel toItem(const engine::ValueMap &entry);

private:
    std::shared_ptr<ApiClient> m_client;
    Clock m_now;
};
