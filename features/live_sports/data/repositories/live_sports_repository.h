#pragma once

#include "features/live_sports/data/models/live_event_model.h"

#include "engine/value.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>

#include <memory>

class ApiClient;

// Fetches the live-sports service's event list.
class LiveSportsRepository {
public:
    explicit LiveSportsRepository(std::shared_ptr<ApiClient> client);
    // The web-service client this holds (shared or its own, as the registry made it).
    const std::shared_ptr<ApiClient> &client() const { return m_client; }
    virtual ~LiveSportsRepository();

    // GET liveSportsEvents with the client's own cache policy, read with readEvents(). Raises the client's
    // ApiError, or std::runtime_error/ModelReadError for an answer that cannot be read.
    virtual QCoro::Task<QList<LiveEventModel>> getEvents();

    // The envelope {success, data, error}: a body that is not an object raises "Invalid sports API response";
    // `success` not the boolean true raises the text form of `error`, or "Failed to load live sports events"
    // without one; `data` that is not a list gives no events; otherwise its object entries, read in order
    // (others skipped). A malformed event raises ModelReadError.
    static QList<LiveEventModel> readEvents(const engine::Value &body,
                                            const QDateTime &readingTime = QDateTime::currentDateTime());

private:
    std::shared_ptr<ApiClient> m_client;
};
