#pragma once

#include "features/streaming_server/data/streaming_server.h"

#include <QList>

#include <QCoroTask>

#include <memory>

class ApiClient;

// The own backend's list of web players.
class StreamingServerRepository {
public:
    // With no client, a new ApiClient of its own.
    explicit StreamingServerRepository(std::shared_ptr<ApiClient> client = {});
    virtual ~StreamingServerRepository() = default;

    // GET backendUrl + "/api/app/servers" (cached up to a day, no fallback on failure): the enabled players with
    // an http(s) page address, by priority (lowest first, stable). Empty when "success" is not exactly true or
    // on any failure or value of the wrong kind. Never raises.
    virtual QCoro::Task<QList<StreamingServer>> fetchServers();

protected:
    // For stand-ins that answer without a client.
    struct WithoutClient {};
    explicit StreamingServerRepository(WithoutClient) {}

private:
    std::shared_ptr<ApiClient> m_client;
};
