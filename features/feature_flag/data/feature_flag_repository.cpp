/*
 * Fetches feature flags from the backend and reads back the last stored copy. Both paths use the
 * same StoredBackendList description, built at each call. It holds the endpoint, the "features"
 * field, the cache box and key, the revalidating cache options and the logging names.
 */
#include "features/feature_flag/data/feature_flag_repository.h"

#include "core/api/api_client.h"
#include "core/api/stored_backend_list.h"
#include "core/constants/api_constants.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcFeatureFlags, "zentaphor.feature_flag")

const QString FeatureFlagRepository::cacheKey = QStringLiteral("cached_features_list");

namespace {

// Built fresh at each call, so endpoint(), and with it backendUrl(), is read at every fetch or
// read.
StoredBackendList storedFlags() {
    return {FeatureFlagRepository::endpoint(), QStringLiteral("features"), FeatureFlagRepository::kBoxName,
            FeatureFlagRepository::cacheKey, CacheOptions::revalidating(), lcFeatureFlags(), "FeatureFlagRepository",
            "feature flags"};
}

}  // namespace

FeatureFlagRepository::FeatureFlagRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QString FeatureFlagRepository::endpoint() {
    return ApiConstants::backendUrl() + QStringLiteral("/api/app/feature-flags");
}

QCoro::Task<QList<FeatureFlagModel>> FeatureFlagRepository::fetchFeatureFlags() {
    const StoredBackendList list = storedFlags();
    // The local list lives in the coroutine frame, so it stays valid across the await.
    co_return co_await list.fetch<FeatureFlagModel>(*m_client, FeatureFlagModel::listFromJson);
}

QList<FeatureFlagModel> FeatureFlagRepository::getLocalCachedFlags() const {
    return storedFlags().stored<FeatureFlagModel>(FeatureFlagModel::listFromJson);
}
