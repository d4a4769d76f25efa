/*
 * Builds a fresh stored-list description on each call. The description ties together the ad-links
 * endpoint, the name "ads", the box and key, a revalidating cache policy and the log category.
 * Fetching and local reading both go through it, so they share state only through the box.
 */
#include "features/ad_manager/data/ad_repository.h"

#include "core/api/api_client.h"
#include "core/api/stored_backend_list.h"
#include "core/constants/api_constants.h"

#include <QLoggingCategory>

#include <chrono>

Q_LOGGING_CATEGORY(lcAds, "zentaphor.ad_manager")

const QString AdRepository::cacheKey = QStringLiteral("cached_ads_list");

namespace {

constexpr std::chrono::seconds kMaxStale{43200};  // 12 hours

// Both fetchAdLinks and getLocalCachedAds use this same box and key, so a list stored by a fetch
// is the one the local read returns.
StoredBackendList storedAds() {
    return {AdRepository::endpoint(), QStringLiteral("ads"), AdRepository::kBoxName, AdRepository::cacheKey,
            CacheOptions::revalidating(kMaxStale), lcAds(), "AdRepository", "advertisement links"};
}

}  // namespace

AdRepository::AdRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QString AdRepository::endpoint() {
    return ApiConstants::backendUrl() + QStringLiteral("/api/app/ad-links");
}

QCoro::Task<QList<AdLinkModel>> AdRepository::fetchAdLinks() {
    const StoredBackendList list = storedAds();
    co_return co_await list.fetch<AdLinkModel>(*m_client, AdLinkModel::listFromJson);
}

QList<AdLinkModel> AdRepository::getLocalCachedAds() const {
    return storedAds().stored<AdLinkModel>(AdLinkModel::listFromJson);
}
