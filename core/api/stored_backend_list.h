#pragma once

#include "core/api/api_client.h"
#include "core/api/cache_options.h"
#include "engine/value.h"

#include <QList>
#include <QLoggingCategory>
#include <QString>

#include <QCoroTask>

#include <exception>
#include <functional>
#include <optional>

// A list the own backend serves in an envelope ({"success": true, "<field>": [...]}), kept in a box so that the
// last good copy answers when the backend does not: GET it, check the envelope, store the list (without
// waiting) and answer it; on any failure answer the stored copy. Never raises.
//
//   StoredBackendList flags{endpoint(), "features", boxName, cacheKey, CacheOptions::revalidating(),
//                           lcFeatureFlags(), "FeatureFlagRepository", "feature flags"};
//   co_return co_await flags.fetch<FeatureFlagModel>(*m_client, FeatureFlagModel::listFromJson);
struct StoredBackendList {
    template<typename Item>
    using Parse = std::function<QList<Item>(const engine::Value &)>;

    QString endpoint;
    QString field;     // the envelope's list field ("features")
    QString boxName;   // the box the list is kept in, and its key
    QString cacheKey;
    CacheOptions cache;
    const QLoggingCategory &category;
    const char *owner;  // names the logging lines ("FeatureFlagRepository")
    const char *what;   // what the list holds ("feature flags")

    template<typename Item>
    QCoro::Task<QList<Item>> fetch(ApiClient &client, Parse<Item> parse) const {
        std::exception_ptr failure;
        try {
            if (const std::optional<engine::Value> list = co_await fetchList(client)) {
                QList<Item> items = parse(*list);
                keep(*list);
                co_return items;
            }
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) logFailure("Error fetching", failure);
        co_return stored(parse);
    }

    // The stored copy; empty when nothing is stored or it cannot be read.
    template<typename Item>
    QList<Item> stored(const Parse<Item> &parse) const {
        try {
            const std::optional<engine::Value> list = storedList();
            return list ? parse(*list) : QList<Item>();
        } catch (...) {
            logFailure("Error reading the stored", std::current_exception());
            return {};
        }
    }

    // The list of a successful answer, as it arrived (an absent list is an empty one); none when the answer is
    // not marked successful.
    static std::optional<engine::Value> listOf(const engine::Value &answer, const QString &field);

private:
    QCoro::Task<std::optional<engine::Value>> fetchList(ApiClient &client) const;
    std::optional<engine::Value> storedList() const;
    void keep(engine::Value list) const;
    void logFailure(const char *doing, std::exception_ptr error) const;
};
