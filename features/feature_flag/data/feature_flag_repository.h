#pragma once

#include "features/feature_flag/data/feature_flag_model.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <memory>

class ApiClient;

// Reads the own backend's feature flags and keeps the last successful list in `feature_flags_box`.
class FeatureFlagRepository {
public:
    static constexpr const char *kBoxName = "feature_flags_box";
    static const QString cacheKey;

    explicit FeatureFlagRepository(std::shared_ptr<ApiClient> client);
    // The web-service client this holds (shared or its own, as the registry made it).
    const std::shared_ptr<ApiClient> &client() const { return m_client; }

    // GET backendUrl + "/api/app/feature-flags". A successful answer replaces the stored list (written without
    // waiting); a failed request, an answer not marked successful or one that cannot be read yields the stored
    // flags. Never raises.
    QCoro::Task<QList<FeatureFlagModel>> fetchFeatureFlags();

    // The stored list; empty when nothing is stored or it cannot be read.
    QList<FeatureFlagModel> getLocalCachedFlags() const;

    static QString endpoint();

private:
    std::shared_ptr<ApiClient> m_client;
};
