#include "features/feature_flag/data/feature_flag_repository.h"

#include "core/api/api_client.h"
#include "core/constants/api_constants.h"
#include "core/services/box.h"
#include "engine/json.h"

#include <QLoggingCategory>

#include <exception>
#include <optional>

Q_LOGGING_CATEGORY(lcFeatureFlags, "zentaphor.feature_flag")

const QString FeatureFlagRepository::boxName = QStringLiteral("feature_flags_box");
const QString FeatureFlagRepository::cacheKey = QStringLiteral("cached_features_list");

namespace {

void logFailure(const char *what, std::exception_ptr error) {
    qCDebug(lcFeatureFlags).noquote() << "[FeatureFlagRepository]" << what << describeFailure(error);
}

void logNotSuccessful() {
    qCDebug(lcFeatureFlags) << "[FeatureFlagRepository] The answer is not marked successful; using the stored flags";
}

ApiRequestOptions requestOptions() {
    ApiRequestOptions options;
    options.cache = CacheOptions::revalidating();
    return options;
}

// The `features` of a successful answer, as it arrived; none when the answer is not marked successful.
std::optional<engine::Value> successfulFeatures(const engine::Value &answer) {
    if (!answer.isMap() || answer["success"] != engine::Value(true)) return std::nullopt;
    const engine::Value features = answer["features"];
    return features.isNull() ? engine::Value(engine::ValueList()) : features;
}

QCoro::Task<void> store(engine::Value features) {
    std::exception_ptr failure;
    try {
        const std::shared_ptr<Box> box = Boxes::box(FeatureFlagRepository::boxName);
        co_await box->put(BoxKey(FeatureFlagRepository::cacheKey), std::move(features));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) logFailure("Error saving to Hive:", failure);
}

}  // namespace

FeatureFlagRepository::FeatureFlagRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QString FeatureFlagRepository::endpoint() {
    return ApiConstants::backendUrl() + QStringLiteral("/api/app/feature-flags");
}

QCoro::Task<QList<FeatureFlagModel>> FeatureFlagRepository::fetchFeatureFlags() {
    std::exception_ptr failure;
    try {
        const ApiResponse response = co_await m_client->get(endpoint(), QueryParameters(), requestOptions());
        if (const std::optional<engine::Value> features = successfulFeatures(response.data)) {
            QList<FeatureFlagModel> flags = FeatureFlagModel::listFromJson(*features);
            static_cast<void>(store(*features));
            co_return flags;
        }
        logNotSuccessful();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) logFailure("Error fetching feature flags:", failure);
    co_return getLocalCachedFlags();
}

QList<FeatureFlagModel> FeatureFlagRepository::getLocalCachedFlags() const {
    try {
        const engine::Value stored = Boxes::box(boxName)->get(BoxKey(cacheKey));
        if (stored.isNull()) return {};
        // Plain JSON data, as any other answer.
        return FeatureFlagModel::listFromJson(engine::json::parse(engine::json::serialize(stored)));
    } catch (...) {
        logFailure("Error reading cached flags:", std::current_exception());
        return {};
    }
}
