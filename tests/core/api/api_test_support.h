#pragma once

#include "core/api/api_client.h"
#include "core/constants/env.h"
#include "fakes/fake_services.h"
#include "support/event_loop.h"

#include <gtest/gtest.h>

#include <QCoroTask>

#include <memory>
#include <optional>

namespace apitest {

// What a request came to: an answer, an ApiError, or some other exception.
struct Outcome {
    std::optional<ApiResponse> response;
    std::optional<ApiError> error;
    QString otherError;
    bool finished = false;

    ApiError::Kind kind() const { return error ? error->kind() : ApiError::Kind::Unknown; }
};

inline QCoro::Task<void> collect(QCoro::Task<ApiResponse> task, std::shared_ptr<Outcome> out) {
    try {
        out->response = co_await task;
    } catch (const ApiError &e) {
        out->error = e;
    } catch (const std::exception &e) {
        out->otherError = QString::fromUtf8(e.what());
    }
    out->finished = true;
}

// Starts collecting a request's outcome; the request runs while the event loop does.
inline std::shared_ptr<Outcome> start(QCoro::Task<ApiResponse> task) {
    auto out = std::make_shared<Outcome>();
    collect(std::move(task), out);
    return out;
}

inline bool finish(const std::shared_ptr<Outcome> &out) {
    return testsupport::spinUntil([&] { return out->finished; }, 30000);
}

// Runs a request to its end.
inline Outcome run(QCoro::Task<ApiResponse> task) {
    auto out = start(std::move(task));
    EXPECT_TRUE(finish(out)) << "the request did not end";
    return *out;
}

// The client's log lines while it lives, so a test can wait until the client has taken in an answer (the
// request log of the debug build that the tests use) instead of waiting for a time.
class ClientLog {
public:
    ClientLog() {
        s_current = this;
        m_previous = qInstallMessageHandler(&ClientLog::handle);
    }
    ~ClientLog() {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    ClientLog(const ClientLog &) = delete;
    ClientLog &operator=(const ClientLog &) = delete;

    // Answers and failures the client has logged for a path ("/3/discover/tv").
    int answered(const QString &path) const {
        int n = 0;
        for (const QString &line : m_lines)
            if (line.startsWith(QLatin1String("[ApiClient] <- ")) && (line.contains(u' ' + path + u' ') || line.endsWith(u' ' + path)))
                ++n;
        return n;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message) {
        if (s_current) {
            s_current->m_lines.append(message);
            if (s_current->m_previous) s_current->m_previous(type, context, message);
        }
    }
    static inline ClientLog *s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    QStringList m_lines;
};

constexpr qint64 kT0 = 1'700'000'000'000;  // the fixtures' clock starts here
constexpr qint64 kSecond = 1000;
constexpr qint64 kDay = 24 * 3600 * kSecond;

inline const char *kFallbackKey = "fallback_signing";

// The loopback fakes (one set per test process), a .env that matches them, a memory cache store and a clock
// that moves only when a test moves it.
class ApiFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_services = new fakes::FakeServices(); }
    static void TearDownTestSuite() {
        delete s_services;
        s_services = nullptr;
    }

    void SetUp() override {
        services().reset();
        loadEnv();
    }
    void TearDown() override { Env::reset(); }

    static fakes::FakeServices &services() { return *s_services; }
    fakes::FakeServer &tmdb() { return services().movieDatabase(); }
    fakes::FakeServer &backend() { return services().backend(); }

    void loadEnv(const fakes::EnvOverrides &overrides = {}) { Env::loadFromString(services().envText(overrides)); }

    ApiClientSettings settings() {
        ApiClientSettings s;
        s.signingHostMarker = services().signingHostMarker();
        s.fallbackSigningKey = QString::fromLatin1(kFallbackKey);
        s.extraCaCertificates = services().caCertificates();
        s.cacheOptions = CacheOptions::clientWide(store);
        // A request nobody waited for may be answered after its test has ended: the clock then reads the start
        // time instead of the freed fixture.
        s.clock = [this, alive = std::weak_ptr<const bool>(m_alive)] { return alive.lock() ? now : kT0; };
        s.timeouts = clientTimeouts;
        return s;
    }
    std::unique_ptr<ApiClient> client() { return std::make_unique<ApiClient>(settings()); }

    QString tmdbUrl(const QString &path) { return tmdb().origin() + QStringLiteral("/3") + path; }
    QString backendUrl(const QString &path) { return backend().origin() + path; }

    qint64 now = kT0;
    ApiTimeouts clientTimeouts;  // unset: the standard ones
    std::shared_ptr<MemoryCacheStore> store = std::make_shared<MemoryCacheStore>();

private:
    std::shared_ptr<const bool> m_alive = std::make_shared<const bool>(true);
    static inline fakes::FakeServices *s_services = nullptr;
};

}  // namespace apitest
