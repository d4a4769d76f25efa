#pragma once

#include "core/models/media_list_model.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>

class ApiClient;

// Fetches the pages of one streaming service (by its name in the platforms table).
class NetworkMediaRepository {
public:
    explicit NetworkMediaRepository(std::shared_ptr<ApiClient> client);
    virtual ~NetworkMediaRepository();
    // The web-service client this holds (shared or its own, as the registry made it).
    const std::shared_ptr<ApiClient> &client() const { return m_client; }

    // One page (from 1) of the service's series ("tv", by its network id) or films (any other type, by its watch
    // provider id), from the network. A name outside the table (matched ignoring case) asks with an empty id.
    // Never raises: every failure answers no items.
    virtual QCoro::Task<QList<MediaListModel>> fetchMediaByNetwork(QString networkName, int page, QString mediaType);

private:
    std::shared_ptr<ApiClient> m_client;
};
