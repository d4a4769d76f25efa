#pragma once

#include "core/api/api_interceptor.h"

// The request log: one line per request and one per outcome, with the method, the service, the path and the
// status. No query, header value, body or configuration value is written. The client installs it in debug
// builds only.
class LoggingInterceptor : public ApiInterceptor {
public:
    explicit LoggingInterceptor(ApiClock clock);

    std::optional<ApiResponse> onRequest(ApiRequest &request) override;
    void onResponse(const ApiRequest &request, ApiResponse &response) override;
    std::optional<ApiResponse> onError(const ApiRequest &request, const ApiError &error) override;

    static QString describeRequest(const ApiRequest &request);
    static QString describeResponse(const ApiRequest &request, const ApiResponse &response, qint64 elapsedMs);
    static QString describeError(const ApiRequest &request, const ApiError &error, qint64 elapsedMs);

private:
    ApiClock m_clock;
};
