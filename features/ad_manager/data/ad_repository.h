#pragma once

#include "features/ad_manager/data/ad_link_model.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <memory>

class ApiClient;

// Reads the own backend's advertisement links and keeps the last successful list in `ad_links_box`.
class AdRepository {
public:
    static constexpr const char *kBoxName = "ad_links_box";
    static const QString cacheKey;

    explicit AdRepository(std::shared_ptr<ApiClient> client);
    // The web-service client this holds (shared or its own, as the registry made it).
    const std::shared_ptr<ApiClient> &client() const { return m_client; }

    // GET backendUrl + "/api/app/ad-links" (cached answers kept up to 12 hours). A successful answer replaces
    // the stored list (written without waiting); a failed request, an answer not marked successful or one that
    // cannot be read yields the stored links. Never raises.
    QCoro::Task<QList<AdLinkModel>> fetchAdLinks();

    // The stored list; empty when nothing is stored or it cannot be read.
    QList<AdLinkModel> getLocalCachedAds() const;

    static QString endpoint();

private:
    std::shared_ptr<ApiClient> m_client;
};
