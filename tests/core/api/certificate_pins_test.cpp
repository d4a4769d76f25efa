// Certificate pinning: which hosts are reached at all, and that only the pinned certificate is accepted.
#include "api_test_support.h"

#include "core/api/certificate_pins.h"
#include "fakes/test_certificates.h"

#include <QTcpServer>

using namespace apitest;
using Kind = ApiError::Kind;

namespace {

// Builds the display form of a pin by taking two characters at a time, upper-casing each pair and
// joining the pairs with colons, so "aabb" becomes "AA:BB"; an odd length leaves the last
// character as a group of its own.
QString upperWithColons(const QByteArray &pin) {
    QStringList pairs;
    for (qsizetype i = 0; i < pin.size(); i += 2) pairs << QString::fromLatin1(pin.mid(i, 2)).toUpper();
    return pairs.join(u':');
}

}  // namespace

// Each case gives normaliseFingerprint a string and expects the colons dropped and the letters
// lowered, so "Ab:cD:eF:01" gives "abcdef01"; a string of only colons ends up empty, just like the
// empty string.
TEST(CertificatePinsTest, FingerprintsAreComparedWithoutColonsInLowerCase) {
    const struct {
        const char *in;
        const char *out;
    } cases[] = {
        {"AB:CD:EF:01", "abcdef01"},
        {"abcdef01", "abcdef01"},
        {"Ab:cD:eF:01", "abcdef01"},
        {"::", ""},
        {"", ""},
    };
    // Streaming c.in after the check names the failing input in the test output.
    for (const auto &c : cases)
        EXPECT_EQ(CertificatePins::normaliseFingerprint(QString::fromLatin1(c.in)), QByteArray(c.out)) << c.in;
}

// The certificates of kept-alive connections are remembered once accepted; what is remembered never widens what
// a full check would accept.
TEST(AcceptedCertificatesTest, ARememberedCertificateAnswersAsTheFullCheck) {
    // One authority issues both certificates, so both chain to the same root and pass the same
    // trust check, yet their fingerprints differ; the list argument holds the addresses each
    // certificate is issued for.
    const fakes::TestCertificateAuthority authority;
    const QSslCertificate a = authority.issue(QStringLiteral("a"), {QStringLiteral("127.0.0.2")}).certificate;
    const QSslCertificate b = authority.issue(QStringLiteral("b"), {QStringLiteral("127.0.0.3")}).certificate;
    // These pins are what accepts compares a presented certificate against; pinA matches only a
    // and pinB only b.
    const QByteArray pinA = CertificatePins::fingerprintOf(a);
    const QByteArray pinB = CertificatePins::fingerprintOf(b);
    const QString hostA = QStringLiteral("a.example.test");
    const QString hostB = QStringLiteral("b.example.test");
    // A case is a host, the pin configured for it, the certificate the peer presents and the
    // answer the full check would give.
    struct Case {
        const char *name;
        QString host;
        QByteArray pin;
        QSslCertificate certificate;
        bool accepted;
    };
    // The first case makes AcceptedCertificates remember a for hostA, and the later cases probe
    // whether that memory leaks. It must not pass a under pinB, or b under pinA. It passes a for
    // hostB when hostB is pinned to a, so what decides is the pin and the certificate, not the
    // host. Copies and a certificate decoded anew from its DER form are accepted, so matching goes
    // by certificate content. A null certificate or an empty pin is always refused.
    const std::vector<Case> cases = {
        {"first check", hostA, pinA, a, true},
        {"the same certificate again", hostA, pinA, a, true},
        {"a copy of it", hostA, pinA, QSslCertificate(a), true},
        {"the same certificate after a pin change", hostA, pinB, a, false},
        {"another certificate under the remembered pin", hostA, pinA, b, false},
        {"the remembered certificate for another host with another pin", hostB, pinB, a, false},
        {"the remembered certificate for another host pinned to it", hostB, pinA, a, true},
        {"the same certificate read anew from its encoding", hostA, pinA, QSslCertificate(a.toDer(), QSsl::Der), true},
        {"no certificate", hostA, pinA, QSslCertificate(), false},
        {"no pin", hostA, QByteArray(), a, false},
        {"the second certificate under its own pin", hostB, pinB, b, true},
    };
    // The same object serves both rounds. In the second round every certificate the first round
    // accepted is already remembered, so any answer that differs from the full check would show up
    // there.
    AcceptedCertificates accepted;
    for (int round = 0; round < 2; ++round)
        for (const auto &c : cases) EXPECT_EQ(accepted.accepts(c.host, c.pin, c.certificate), c.accepted) << c.name;

    // Beyond the remembered number the oldest are checked in full again, with the same answers.
    for (std::size_t i = 0; i < AcceptedCertificates::kMaxKept + 2; ++i) {
        // The name changes on each pass ("o0", "o1", …), which gives every certificate its own
        // fingerprint and so its own remembered slot, pushing the first round's entries out.
        const QSslCertificate other = authority.issue(QStringLiteral("o%1").arg(i), {QStringLiteral("127.0.0.4")}).certificate;
        EXPECT_TRUE(accepted.accepts(hostB, CertificatePins::fingerprintOf(other), other)) << i;
    }
    // The table runs once more after the eviction, and both the entries pushed out and those still
    // kept must give the first round's answers.
    for (const auto &c : cases) EXPECT_EQ(accepted.accepts(c.host, c.pin, c.certificate), c.accepted) << c.name;
}

// Pin lookups read the configuration that Env holds for the whole process, so each test's table is
// reset afterwards and cannot leak into the next test.
class PinTableTest : public ::testing::Test {
protected:
    void TearDown() override { Env::reset(); }
};

TEST_F(PinTableTest, TheFirstConfiguredHostNameThatEqualsTheHostSelectsThePin) {
    // TMDB_HOST and BACKEND_HOST name the same host with different fingerprints, and the expected
    // "aabb" shows the TMDB entry wins and its "AA:BB" is normalised. ZUMRI_FINGERPRINT is present
    // but empty, and SPORTS_HOST has no fingerprint key at all.
    Env::loadFromString(QStringLiteral("TMDB_HOST=api.example.test\nTMDB_FINGERPRINT=AA:BB\n"
                                       "BACKEND_HOST=api.example.test\nSERVER_FINGERPRINT=ccdd\n"
                                       "ZUMRI_HOST=z.example.test\nZUMRI_FINGERPRINT=\n"
                                       "SPORTS_HOST=s.example.test\n"));
    EXPECT_EQ(CertificatePins::pinFor(QStringLiteral("api.example.test")), QByteArray("aabb"));
    EXPECT_EQ(CertificatePins::pinFor(QStringLiteral("z.example.test")), std::nullopt) << "empty fingerprint";
    EXPECT_EQ(CertificatePins::pinFor(QStringLiteral("s.example.test")), std::nullopt) << "missing fingerprint key";
    EXPECT_EQ(CertificatePins::pinFor(QStringLiteral("API.example.test")), std::nullopt) << "exact comparison";
    EXPECT_EQ(CertificatePins::pinFor(QStringLiteral("other.example.test")), std::nullopt);
    // Hosts whose keys are absent from this table do not become empty host names that an empty
    // query could match.
    EXPECT_EQ(CertificatePins::pinFor(QString()), std::nullopt) << "missing host keys match no host";
    // Even a host that has a pin refuses a null certificate.
    EXPECT_FALSE(CertificatePins::accepts(QStringLiteral("api.example.test"), QSslCertificate()));
}

TEST_F(PinTableTest, ReadingPinsBeforeTheConfigurationIsLoadedRaises) {
    // Once reset, the configuration counts as not loaded, and both a pin lookup and building an
    // ApiClient throw NotInitializedError.
    Env::reset();
    EXPECT_THROW(CertificatePins::pinFor(QStringLiteral("api.example.test")), NotInitializedError);
    EXPECT_THROW(ApiClient client, NotInitializedError);
}

class PinningTest : public ApiFixture {};

TEST_F(PinningTest, AnUpperCaseFingerprintWithColonsMatchesTheCertificate) {
    // The fingerprint is rewritten in upper case with colons, so the request succeeds only if the
    // configured value is normalised before it is compared with the certificate.
    loadEnv({{QStringLiteral("TMDB_FINGERPRINT"), upperWithColons(tmdb().fingerprint())}});
    auto api = client();
    const Outcome o = run(api->get(tmdbUrl(QStringLiteral("/trending/movie/day"))));
    ASSERT_TRUE(o.response) << (o.error ? o.error->what() : "");
    EXPECT_EQ(o.response->statusCode, 200);
    // The catalogue's most popular film.
    EXPECT_EQ(o.response->data["results"].at(0)["id"].toInt(), 5001);
}

// The extra server's certificate is issued for its own address by the test authority, so trust and
// name checks would pass. Its host is not among the configured ones, so the client refuses it. A
// handshake count of 0 shows this happens before any TLS connection, and the error carries no
// response.
TEST_F(PinningTest, AHostThatIsNoneOfTheSixIsRejectedBeforeConnectingThoughItsCertificateIsValid) {
    auto unlisted = services().startExtraServer(QStringLiteral("unlisted"), QStringLiteral("127.0.0.8"),
                                                {QStringLiteral("127.0.0.8")});
    auto api = client();
    const Outcome o = run(api->get(unlisted->origin() + QStringLiteral("/x")));
    ASSERT_TRUE(o.error);
    EXPECT_EQ(o.kind(), Kind::BadCertificate);
    EXPECT_FALSE(o.error->response());
    EXPECT_EQ(unlisted->handshakeCount(), 0);
}

TEST_F(PinningTest, APlainHttpAddressIsRejectedWithoutConnecting) {
    QTcpServer plain;
    // Port 0 lets the system choose a free port on the movie database's own address, so the host
    // is a listed one and only the http scheme is wrong.
    ASSERT_TRUE(plain.listen(QHostAddress(tmdb().host()), 0));
    auto api = client();
    const Outcome o = run(api->get(QStringLiteral("http://%1:%2/3/trending/movie/day").arg(tmdb().host()).arg(plain.serverPort())));
    ASSERT_TRUE(o.error);
    EXPECT_EQ(o.kind(), Kind::BadCertificate);
    // Only to see that no connection follows.
    testsupport::spinFor(50);
    EXPECT_FALSE(plain.hasPendingConnections());
}

// The three variants remove the fingerprint key, leave it empty or remove the host key. Each one
// reloads the configuration and builds a new client, so nothing carries over between them. The
// handshake count is checked once after all three, which proves that none of them connected.
TEST_F(PinningTest, AMissingPinOrHostKeyRejectsThatHostWithoutConnecting) {
    const fakes::EnvOverrides cases[] = {
        {{QStringLiteral("TMDB_FINGERPRINT"), std::nullopt}},
        {{QStringLiteral("TMDB_FINGERPRINT"), QString()}},
        {{QStringLiteral("TMDB_HOST"), std::nullopt}},
    };
    for (const auto &overrides : cases) {
        loadEnv(overrides);
        auto api = client();
        const Outcome o = run(api->get(tmdbUrl(QStringLiteral("/trending/movie/day"))));
        ASSERT_TRUE(o.error) << overrides.front().first.toStdString();
        EXPECT_EQ(o.kind(), Kind::BadCertificate);
    }
    EXPECT_EQ(tmdb().handshakeCount(), 0);
    // The other hosts keep working.
    auto api = client();
    // The 404 status shows this request passed the pin check and was answered by the backend,
    // because a pin rejection carries no status.
    const Outcome other = run(api->get(backendUrl(QStringLiteral("/api/app/ping"))));
    ASSERT_TRUE(other.error);
    EXPECT_EQ(other.error->statusCode(), 404);
}

TEST_F(PinningTest, WithAWrongPinTheServerReceivesNoRequestBytes) {
    // The movie database's host pinned to the backend's certificate.
    loadEnv({{QStringLiteral("TMDB_FINGERPRINT"), QString::fromLatin1(backend().fingerprint())}});
    auto api = client();
    const Outcome o = run(api->get(tmdbUrl(QStringLiteral("/trending/movie/day"))));
    ASSERT_TRUE(o.error);
    EXPECT_EQ(o.kind(), Kind::BadCertificate);
    EXPECT_FALSE(o.error->response());
    // The client reached the server and shook hands, then closed the connection without writing.
    ASSERT_EQ(tmdb().handshakeCount(), 1);
    // spinUntil keeps the event loop running until the server sees connection 1 closed, so the
    // byte count is read only after the client has finished with it.
    ASSERT_TRUE(testsupport::spinUntil([&] { return tmdb().isConnectionClosed(1); }));
    EXPECT_EQ(tmdb().bytesReceivedOn(1), 0);
    EXPECT_TRUE(tmdb().requests().isEmpty());
}

TEST_F(PinningTest, ACertificateOutsideSystemAndAddedTrustIsRejectedEvenWithAMatchingPin) {
    // Clearing extraCaCertificates removes the test authority, so the certificate no longer chains
    // to a trusted root. The pin still matches, yet the request is refused, so pinning adds to
    // chain validation and does not replace it.
    ApiClientSettings s = settings();
    s.extraCaCertificates.clear();
    ApiClient api(s);
    const Outcome o = run(api.get(tmdbUrl(QStringLiteral("/trending/movie/day"))));
    ASSERT_TRUE(o.error);
    EXPECT_EQ(o.kind(), Kind::BadCertificate);
    EXPECT_TRUE(tmdb().requests().isEmpty());
}

TEST_F(PinningTest, ACertificateForAnotherNameIsRejectedEvenWithAMatchingPin) {
    // Listens on 127.0.0.8 with a certificate issued for 127.0.0.9; the configuration pins exactly that one.
    auto misnamed = services().startExtraServer(QStringLiteral("misnamed"), QStringLiteral("127.0.0.8"),
                                                {QStringLiteral("127.0.0.9")});
    // The sports host is pointed at this server with its exact fingerprint. Only the name check
    // can then fail, and the route below would answer any request that got through.
    loadEnv({{QStringLiteral("SPORTS_HOST"), misnamed->host()},
             {QStringLiteral("SPORTS_FINGERPRINT"), QString::fromLatin1(misnamed->fingerprint())}});
    misnamed->route("GET", QStringLiteral("/x"), fakes::FakeReply::json(QByteArray("{}")));
    auto api = client();
    const Outcome o = run(api->get(misnamed->origin() + QStringLiteral("/x")));
    ASSERT_TRUE(o.error);
    EXPECT_EQ(o.kind(), Kind::BadCertificate);
    EXPECT_TRUE(misnamed->requests().isEmpty());
}

TEST_F(PinningTest, APinChangeIsEnforcedOnAReusedConnectionWhenTheAnswerArrives) {
    auto api = client();
    // The first request opens a connection and passes the check, and the new pin then applies to
    // the connection the client keeps alive.
    ASSERT_TRUE(run(api->get(tmdbUrl(QStringLiteral("/trending/movie/day")))).response);
    loadEnv({{QStringLiteral("TMDB_FINGERPRINT"), QString::fromLatin1(backend().fingerprint())}});
    const Outcome o = run(api->get(tmdbUrl(QStringLiteral("/trending/movie/day"))));
    ASSERT_TRUE(o.error);
    EXPECT_EQ(o.kind(), Kind::BadCertificate);
    EXPECT_FALSE(o.error->response()) << "the answer of a rejected peer is not handed out";
    EXPECT_EQ(tmdb().handshakeCount(), 1) << "the second request went over the kept-alive connection";
}

// One client serves all six services, and each server gets its own probe route. Success for each
// one shows that every host is matched with its own fingerprint from the configuration the fixture
// loads.
TEST_F(PinningTest, EachServiceIsCheckedAgainstItsOwnPin) {
    auto api = client();
    for (auto service : {fakes::FakeService::MovieDatabase, fakes::FakeService::Backend, fakes::FakeService::StreamBackend,
                         fakes::FakeService::MovieBox, fakes::FakeService::Subtitles, fakes::FakeService::Sports}) {
        fakes::FakeServer &server = services().server(service);
        server.route("GET", QStringLiteral("/pin-probe"), fakes::FakeReply::json(QByteArray(R"({"ok":true})")));
        const Outcome o = run(api->get(server.origin() + QStringLiteral("/pin-probe")));
        ASSERT_TRUE(o.response) << server.name().toStdString() << ": " << (o.error ? o.error->what() : "");
        EXPECT_TRUE(o.response->data["ok"].toBool());
    }
}

TEST_F(PinningTest, AnUnpinnedHostSkipsOnlyItsOwnPinAndKeepsTrustAndNameChecks) {
    // Both pins point at the wrong certificate; the movie database is listed as unpinned, the backend is not.
    loadEnv({{QStringLiteral("TMDB_FINGERPRINT"), QString::fromLatin1(backend().fingerprint())},
             {QStringLiteral("SERVER_FINGERPRINT"), QString::fromLatin1(tmdb().fingerprint())}});
    ApiClientSettings s = settings();
    // unpinnedHosts lists hosts whose pin check is skipped. Only the movie database is listed, so
    // the backend's swapped pin still fails.
    s.unpinnedHosts << tmdb().host();
    {
        ApiClient api(s);
        const Outcome unpinned = run(api.get(tmdbUrl(QStringLiteral("/trending/movie/day"))));
        ASSERT_TRUE(unpinned.response) << (unpinned.error ? unpinned.error->what() : "");
        EXPECT_EQ(unpinned.response->statusCode, 200);
        const Outcome pinned = run(api.get(backendUrl(QStringLiteral("/api/app/ping"))));
        ASSERT_TRUE(pinned.error);
        EXPECT_EQ(pinned.kind(), Kind::BadCertificate);
        EXPECT_TRUE(backend().requests().isEmpty());
    }
    // Without the test authority the unpinned host's certificate is not trusted.
    s.extraCaCertificates.clear();
    ApiClient untrusting(s);
    const Outcome untrusted = run(untrusting.get(tmdbUrl(QStringLiteral("/trending/movie/day"))));
    ASSERT_TRUE(untrusted.error);
    EXPECT_EQ(untrusted.kind(), Kind::BadCertificate);
    // The settings the build produces exempt no host from pinning.
    EXPECT_TRUE(ApiClientSettings::fromBuild().unpinnedHosts.isEmpty());
}
