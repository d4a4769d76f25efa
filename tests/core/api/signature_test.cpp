// The request signature of the own backend.
#include "api_test_support.h"

#include "core/api/api_signature_interceptor.h"

using namespace apitest;
using fakes::FakeReply;
using fakes::SignatureCheck;

// The second expectation fixes the digest for an empty key, so that signing with no key at all
// still produces a full 64-character signature. The test further down, which clears every key,
// relies on this.
TEST(ApiSignatureTest, SignatureIsTheHmacOfPathColonTimestampInLowerCaseHex) {
    // Computed independently (openssl dgst -sha256 -hmac).
    EXPECT_EQ(ApiSignatureInterceptor::signature("test_signing_key", "/api/app/feature-flags", "1700000000000"),
              QByteArray("0e3acd007e2f171546593b3c8cec24f9b1b06bdd5a878b5efaba12c6c12c8aa8"));
    EXPECT_EQ(ApiSignatureInterceptor::signature("", "/api/app/feature-flags", "1700000000000"),
              QByteArray("82c0f5b45be67a512e1b02592e2a58ed42ad6d4f9174a23df3041f58cdc38d00"));
}

// The fixture routes one backend path and one movie-database path, so each test can compare a host
// that is signed with one that is not. flags() sends a backend GET with no query and the given
// options, and returns the Outcome that run() produces.
class SigningTest : public ApiFixture {
protected:
    void SetUp() override {
        ApiFixture::SetUp();
        backend().route("GET", QStringLiteral("/api/app/feature-flags"), FakeReply::json(QByteArray(R"({"flags":{}})")));
        tmdb().route("GET", QStringLiteral("/3/movie/7"), FakeReply::json(QByteArray(R"({"id":7})")));
    }
    Outcome flags(ApiClient &api, ApiRequestOptions options = {}) {
        // When the request fails, run() leaves response empty and sets error instead, which is
        // what the failure message in the fallback-key test prints.
        return run(api.get(backendUrl(QStringLiteral("/api/app/feature-flags")), {}, std::move(options)));
    }
};

// Two requests are sent, 1234 clock units apart. Each must verify, carry the fixture clock as
// X-Timestamp, and get a different signature, because the timestamp is part of the signed text. 64
// characters is the length of a lower-case hex SHA-256 digest.
TEST_F(SigningTest, BackendRequestsCarryAValidSignatureOfTheCurrentTime) {
    auto api = client();
    ASSERT_TRUE(flags(*api).response);
    now += 1234;
    ASSERT_TRUE(flags(*api).response);
    const auto received = backend().requestsTo(QStringLiteral("/api/app/feature-flags"));
    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(received[0].signature, SignatureCheck::Valid);
    EXPECT_EQ(received[1].signature, SignatureCheck::Valid);
    EXPECT_EQ(received[0].header("X-Timestamp"), QByteArray::number(kT0));
    EXPECT_EQ(received[1].header("X-Timestamp"), QByteArray::number(kT0 + 1234));
    EXPECT_NE(received[0].header("X-Signature"), received[1].header("X-Signature"));
    EXPECT_EQ(received[0].header("X-Signature").size(), 64);
}

// The movie-database host gets neither signing header, even though the same client signs backend
// requests.
TEST_F(SigningTest, MovieDatabaseRequestsCarryNoSignatureHeaders) {
    auto api = client();
    ASSERT_TRUE(run(api->get(tmdbUrl(QStringLiteral("/movie/7")))).response);
    const auto received = tmdb().requestsTo(QStringLiteral("/3/movie/7"));
    ASSERT_EQ(received.size(), 1);
    EXPECT_FALSE(received[0].hasHeader("X-Timestamp"));
    EXPECT_FALSE(received[0].hasHeader("X-Signature"));
}

// An unset variable and one set to an empty string must both fall back. The fake backend is told
// to verify against the fallback key, so Valid proves that this key did the signing. Each case
// builds its own client after loading its overrides.
TEST_F(SigningTest, WithoutASecretKeyTheFallbackKeySigns) {
    const fakes::EnvOverrides cases[] = {
        {{QStringLiteral("BACKEND_SECRET_KEY"), std::nullopt}},
        {{QStringLiteral("BACKEND_SECRET_KEY"), QString()}},
    };
    services().setSigningKey(QString::fromLatin1(kFallbackKey));
    for (const auto &overrides : cases) {
        loadEnv(overrides);
        auto api = client();
        const Outcome o = flags(*api);
        ASSERT_TRUE(o.response) << (o.error ? o.error->what() : "");
    }
    // This checks every request recorded across both cases; the ASSERT inside the loop already
    // ensured that each case got a response.
    for (const auto &r : backend().requests()) EXPECT_EQ(r.signature, SignatureCheck::Valid);
}

// There is no environment key, and the fallback is cleared from the settings, yet the request is
// still signed: the fake backend verifies against an empty key, which matches the empty-key digest
// at the top.
TEST_F(SigningTest, WithoutAnyKeyTheRequestIsSignedWithAnEmptyKey) {
    loadEnv({{QStringLiteral("BACKEND_SECRET_KEY"), std::nullopt}});
    services().setSigningKey(QString());
    ApiClientSettings s = settings();
    s.fallbackSigningKey.clear();
    ApiClient api(s);
    ASSERT_TRUE(flags(api).response);
    EXPECT_EQ(backend().requests().at(0).signature, SignatureCheck::Valid);
}

// Clearing signingHostMarker turns signing off for every host. The backend is told not to require
// a signature, so the unsigned request still succeeds and arrives with the signature Absent.
TEST_F(SigningTest, AnEmptyHostMarkerSignsNothing) {
    services().setBackendSignatureRequired(false);
    ApiClientSettings s = settings();
    s.signingHostMarker.clear();
    ApiClient api(s);
    ASSERT_TRUE(flags(api).response);
    ASSERT_TRUE(run(api.get(tmdbUrl(QStringLiteral("/movie/7")))).response);
    EXPECT_EQ(backend().requests().at(0).signature, SignatureCheck::Absent);
    EXPECT_FALSE(tmdb().requests().at(0).hasHeader("X-Signature"));
}

// The server answers with max-age 60 and an ETag. The first call fetches a 200. The second call
// comes within 60 seconds and is answered from the cache as 304 without reaching the server. After
// 61 seconds the entry is stale, so a conditional request goes out, and it must be signed with the
// time of that request.
TEST_F(SigningTest, RevalidationRequestsAreSignedAndCacheHitsAreNotSent) {
    int served = 0;
    // Counts every request the route serves, and answers 304 only when the client sends back the
    // matching ETag.
    backend().route("GET", QStringLiteral("/api/app/ad-links"), [&](const fakes::FakeRequest &r) {
        ++served;
        if (r.header("If-None-Match") == "\"ads-1\"") return FakeReply::empty(304).maxAge(60).etag("\"ads-1\"");
        return FakeReply::json(QByteArray(R"({"links":[]})")).maxAge(60).etag("\"ads-1\"");
    });
    auto api = client();
    ApiRequestOptions options;
    options.cache = CacheOptions::revalidating(std::chrono::hours(12));
    auto adLinks = [&] { return run(api->get(backendUrl(QStringLiteral("/api/app/ad-links")), {}, options)); };
    EXPECT_EQ(adLinks().response->statusCode, 200);
    EXPECT_EQ(adLinks().response->statusCode, 304);  // fresh: not sent
    EXPECT_EQ(served, 1);
    // This is one second past the max-age of 60, so the cached entry is stale and must be
    // revalidated.
    now += 61 * kSecond;
    const Outcome revalidated = adLinks();
    ASSERT_TRUE(revalidated.response);
    EXPECT_EQ(revalidated.response->statusCode, 304);
    const auto received = backend().requestsTo(QStringLiteral("/api/app/ad-links"));
    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(received[1].header("If-None-Match"), "\"ads-1\"");
    EXPECT_EQ(received[1].signature, SignatureCheck::Valid);
    // The timestamp is the current clock value, so the revalidation was signed when it was sent
    // rather than reusing the first request's headers.
    EXPECT_EQ(received[1].header("X-Timestamp"), QByteArray::number(now));
}
