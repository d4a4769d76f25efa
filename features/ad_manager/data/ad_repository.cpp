#include "features/ad_manager/data/ad_repository.h"

#include "core/api/api_client.h"
#include "core/constants/api_constants.h"
#include "core/services/box.h"
#include "engine/json.h"

#include <QLoggingCategory>

#include <chrono>
#include <exception>
#include <optional>

Q_LOGGING_CATEGORY(lcAds, "zentaphor.ad_manager")

const QString AdRepository::boxName = QStringLiteral("ad_links_box");
const QString AdRepository::cacheKey = QStringLiteral("cached_ads_list");

namespace {

constexpr std::chrono::seconds kMaxStale{43200};  // 12 hours

void logFailure(const char *what, std::exception_ptr error) {
    qCDebug(lcAds).noquote() << "[AdRepository]" << what << describeFailure(error);
}

void logNotSuccessful() {
    qCDebug(lcAds) << "[AdRepository] The answer is not marked successful; using the stored links";
}

ApiRequestOptions requestOptions() {
    ApiRequestOptions options;
    options.cache = CacheOptions::revalidating(kMaxStale);
    return options;
}

// The `ads` of a successful answer, as it arrived; none when the answer is not marked successful.
std::optional<engine::Value> successfulAds(const engine::Value &answer) {
    if (!answer.isMap() || answer["success"] != engine::Value(true)) return std::nullopt;
    const engine::Value ads = answer["ads"];
    return ads.isNull() ? engine::Value(engine::ValueList()) : ads;
}

QCoro::Task<void> store(engine::Value ads) {
    std::exception_ptr failure;
    try {
        const std::shared_ptr<Box> box = Boxes::box(AdRepository::boxName);
        co_await box->put(BoxKey(AdRepository::cacheKey), std::move(ads));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) logFailure("Error saving to Hive:", failure);
}

}  // namespace

AdRepository::AdRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QString AdRepository::endpoint() {
    return ApiConstants::backendUrl() + QStringLiteral("/api/app/ad-links");
}

QCoro::Task<QList<AdLinkModel>> AdRepository::fetchAdLinks() {
    std::exception_ptr failure;
    try {
        const ApiResponse response = co_await m_client->get(endpoint(), QueryParameters(), requestOptions());
        if (const std::optional<engine::Value> ads = successfulAds(response.data)) {
            QList<AdLinkModel> links = AdLinkModel::listFromJson(*ads);
            static_cast<void>(store(*ads));
            co_return links;
        }
        logNotSuccessful();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) logFailure("Error fetching advertisement links:", failure);
    co_return getLocalCachedAds();
}

QList<AdLinkModel> AdRepository::getLocalCachedAds() const {
    try {
        const engine::Value stored = Boxes::box(boxName)->get(BoxKey(cacheKey));
        if (stored.isNull()) return {};
        // Plain JSON data, as any other answer.
        return AdLinkModel::listFromJson(engine::json::parse(engine::json::serialize(stored)));
    } catch (...) {
        logFailure("Error reading cached links:", std::current_exception());
        return {};
    }
}
