#pragma once

#include "core/api/api_interceptor.h"

// The decoded bodies of the answers served last, so serving the same stored answer again costs no parsing.
// An entry is recognised by its body's buffer, which the memo holds on to (so the buffer cannot be reused for
// other bytes while it is remembered); decoded values are immutable and safe to hand to several callers.
class DecodedBodyMemo {
public:
    explicit DecodedBodyMemo(int capacity = 16) : m_capacity(capacity) {}
    engine::Value decode(const QByteArray &body);

private:
    struct Slot {
        QByteArray body;
        engine::Value value;
    };
    int m_capacity;
    QList<Slot> m_slots;  // most recently used first
};

// The response cache of GET requests (see CacheOptions for the rules of each option set). It keeps nothing
// about requests between them; only the decoded bodies of recently served answers are remembered.
class CacheInterceptor : public ApiInterceptor {
public:
    explicit CacheInterceptor(ApiClock clock);

    std::optional<ApiResponse> onRequest(ApiRequest &request) override;
    void onResponse(const ApiRequest &request, ApiResponse &response) override;
    std::optional<ApiResponse> onError(const ApiRequest &request, const ApiError &error) override;

private:
    static bool applies(const ApiRequest &request);
    static bool extendsKeeping(const ApiRequest &request);
    std::optional<qint64> keepUntil(const ApiRequest &request, qint64 now) const;
    ApiResponse fromEntry(const CacheEntry &entry, const QUrl &url);

    ApiClock m_clock;
    DecodedBodyMemo m_decoded;
};
