// Requests and answers of the client: addresses and queries, headers and bodies, errors, time-outs and
// cancellation.
#include "api_test_support.h"

#include "core/api/logging_interceptor.h"

#include <QTcpServer>

using namespace apitest;
using fakes::FakeReply;
using fakes::FakeRequest;
using Kind = ApiError::Kind;
using namespace std::chrono_literals;

// The fixture adds two routes on top of ApiFixture's: "/3/echo" is registered with an empty method
// and serves both GET and POST here, answering with the request's method and its decoded JSON
// body. "/3/slow" answers GET never, so tests can make requests wait for time-outs and
// cancellation.
class ApiClientTest : public ApiFixture {
protected:
    // ApiFixture::SetUp resets the shared fake services and loads the matching .env, so the routes
    // are added only after that reset.
    void SetUp() override {
        ApiFixture::SetUp();
        tmdb().route("", QStringLiteral("/3/echo"), [](const FakeRequest &r) {
            return FakeReply::json(engine::Value(engine::ValueMap{{QStringLiteral("method"), QString::fromLatin1(r.method)},
                                                                  {QStringLiteral("body"), r.json()}}));
        });
        tmdb().route("GET", QStringLiteral("/3/slow"), FakeReply::hang());
    }
};

TEST_F(ApiClientTest, RelativePathsUseTheMovieDatabaseBaseAddress) {
    auto api = client();
    // The base address is the fake server's origin plus "/3", so the relative path below resolves
    // to origin + "/3/trending/movie/day".
    EXPECT_EQ(api->baseUrl(), tmdb().origin() + QStringLiteral("/3"));
    const Outcome o = run(api->get(QStringLiteral("/trending/movie/day")));
    ASSERT_TRUE(o.response);
    // A full page of the trending films.
    EXPECT_EQ(o.response->data["results"].toList().size(), 20);
}

// The address already carries "append_to_response=credits", which stays first; the parameters
// follow in the order they were inserted.
TEST_F(ApiClientTest, QueryParametersAreSentInInsertionOrderAfterTheAddressesOwnQuery) {
    auto api = client();
    QueryParameters query;
    query.insert(QStringLiteral("query"), QStringLiteral("the office & co"));
    query.insert(QStringLiteral("page"), 2);
    query.insert(QStringLiteral("include_adult"), false);
    // A null value is left out of the query entirely, which is why "absent" does not appear in the
    // expected target.
    query.insert(QStringLiteral("absent"), engine::Value());
    query.insert(QStringLiteral("id"), engine::ValueList{1, 2});
    ASSERT_TRUE(run(api->get(tmdbUrl(QStringLiteral("/echo?append_to_response=credits")), query)).response);
    // Traced: spaces become %20 and "&" becomes %26, the number 2 becomes "2", false becomes
    // "false", and the list {1, 2} repeats its key as "id=1&id=2".
    EXPECT_EQ(tmdb().requests().at(0).target,
              QByteArray("/3/echo?append_to_response=credits&query=the%20office%20%26%20co&page=2&include_adult=false&id=1&id=2"));
}

TEST_F(ApiClientTest, RequestsCarryTheJsonContentTypeAndPostSendsItsBodyAsJson) {
    auto api = client();
    const engine::Value body = engine::ValueMap{{QStringLiteral("event"), QStringLiteral("play_start")},
                                                {QStringLiteral("n"), 3}};
    // The echo route hands the decoded body back, so the checks below show the body went out as
    // JSON with its types intact: "n" still reads as the number 3.
    const Outcome posted = run(api->post(tmdbUrl(QStringLiteral("/echo")), body));
    ASSERT_TRUE(posted.response);
    EXPECT_EQ(posted.response->data["method"].toString(), QStringLiteral("POST"));
    EXPECT_EQ(posted.response->data["body"]["event"].toString(), QStringLiteral("play_start"));
    EXPECT_EQ(posted.response->data["body"]["n"].toInt(), 3);
    ASSERT_TRUE(run(api->get(tmdbUrl(QStringLiteral("/echo")))).response);
    // Both the POST and the GET recorded by the fake are checked. On failure the method is printed
    // to tell which request lacked the header.
    for (const auto &r : tmdb().requests()) EXPECT_EQ(r.header("Content-Type"), "application/json") << r.method.constData();
}

TEST_F(ApiClientTest, ErrorAnswersCarryTheirStatusAndDecodedBody) {
    auto api = client();
    // The fake answers this id with 404. A non-2xx answer is thrown as an ApiError of kind
    // BadResponse, which still holds the status and the decoded body.
    const Outcome o = run(api->get(tmdbUrl(QStringLiteral("/movie/999999"))));
    ASSERT_TRUE(o.error);
    EXPECT_EQ(o.kind(), Kind::BadResponse);
    EXPECT_EQ(o.error->statusCode(), 404);
    EXPECT_EQ(o.error->response()->data["status_message"].toString(),
              QStringLiteral("The resource you requested could not be found."));
}

TEST_F(ApiClientTest, BodiesThatAreNotJsonArriveAsTextAndEmptyOnesAsNull) {
    tmdb().route("GET", QStringLiteral("/3/text"), [](const FakeRequest &) {
        // Status 200 with a text/plain body: the data comes back as the string itself. The 204
        // route below has no body, and its data is null.
        FakeReply r = FakeReply::empty(200);
        r.body = "plain words";
        return r.header("Content-Type", "text/plain");
    });
    tmdb().route("GET", QStringLiteral("/3/nothing"), FakeReply::empty(204));
    auto api = client();
    EXPECT_EQ(run(api->get(tmdbUrl(QStringLiteral("/text")))).response->data.toString(), QStringLiteral("plain words"));
    EXPECT_TRUE(run(api->get(tmdbUrl(QStringLiteral("/nothing")))).response->data.isNull());
}

TEST_F(ApiClientTest, ARequestsOwnReceiveTimeoutEndsAWaitForTheAnswer) {
    auto api = client();
    ApiRequestOptions options;
    // Only this request's receive time-out is shortened, to 250 ms. "/slow" never answers, so the
    // wait ends with ReceiveTimeout and no response, and exactly one request reached the fake.
    options.timeouts.receive = 250ms;
    const Outcome o = run(api->get(tmdbUrl(QStringLiteral("/slow")), {}, options));
    ASSERT_TRUE(o.error);
    EXPECT_EQ(o.kind(), Kind::ReceiveTimeout);
    EXPECT_FALSE(o.error->response());
    EXPECT_EQ(tmdb().requestsTo(QStringLiteral("/3/slow")).size(), 1);
}

TEST_F(ApiClientTest, ARequestsOwnConnectTimeoutEndsAHandshakeThatNeverCompletes) {
    // Accepts TCP connections on a pinned host but never speaks TLS.
    QTcpServer silent;
    // Port 0 lets the system pick a free port on the fake's host. Connections are accepted but no
    // TLS bytes are ever sent, so the 250 ms connect time-out ends the handshake as
    // ConnectionTimeout.
    ASSERT_TRUE(silent.listen(QHostAddress(tmdb().host()), 0));
    auto api = client();
    ApiRequestOptions options;
    options.timeouts.connect = 250ms;
    const Outcome o = run(api->get(QStringLiteral("https://%1:%2/3/x").arg(tmdb().host()).arg(silent.serverPort()), {}, options));
    ASSERT_TRUE(o.error);
    EXPECT_EQ(o.kind(), Kind::ConnectionTimeout);
}

TEST_F(ApiClientTest, TimeoutsOfOneRequestDoNotShortenTheOthers) {
    tmdb().route("GET", QStringLiteral("/3/late"), FakeReply::json(QByteArray(R"({"late":true})")).delayed(400));
    auto api = client();
    ApiRequestOptions quick;
    quick.timeouts.receive = 100ms;
    // Both requests go to "/late", which answers after 400 ms, and both are started before either
    // is awaited so they overlap. The quick one gives up at 100 ms, while the other, using the
    // client's standard time-outs, still receives {"late":true}.
    auto shortened = start(api->get(tmdbUrl(QStringLiteral("/late")), {}, quick));
    auto ordinary = start(api->get(tmdbUrl(QStringLiteral("/late"))));
    ASSERT_TRUE(finish(shortened));
    ASSERT_TRUE(finish(ordinary));
    EXPECT_EQ(shortened->kind(), Kind::ReceiveTimeout);
    ASSERT_TRUE(ordinary->response);
    EXPECT_TRUE(ordinary->response->data["late"].toBool());
}

TEST_F(ApiClientTest, SeveralRequestsMayBeOutstandingTogether) {
    tmdb().route("GET", QStringLiteral("/3/search/multi"), [](const FakeRequest &r) {
        return FakeReply::json(engine::Value(engine::ValueMap{{QStringLiteral("page"), r.query.queryItemValue(QStringLiteral("page")).toInt()}}))
            .delayed(50);
    });
    auto api = client();
    // Each answer is delayed 50 ms and echoes its own page number, so matching pages show that
    // answers reach the request that asked for them.
    auto page1 = start(api->get(tmdbUrl(QStringLiteral("/search/multi")), QueryParameters{{QStringLiteral("page"), 1}}));
    auto page2 = start(api->get(tmdbUrl(QStringLiteral("/search/multi")), QueryParameters{{QStringLiteral("page"), 2}}));
    ASSERT_TRUE(finish(page1));
    ASSERT_TRUE(finish(page2));
    EXPECT_EQ(page1->response->data["page"].toInt(), 1);
    EXPECT_EQ(page2->response->data["page"].toInt(), 2);
}

TEST_F(ApiClientTest, CancellingEndsTheRequestAsCancelled) {
    auto api = client();
    auto token = std::make_shared<ApiCancelToken>();
    ApiRequestOptions options;
    options.cancelToken = token;
    auto pending = start(api->get(tmdbUrl(QStringLiteral("/slow")), {}, options));
    // The test waits until the fake has recorded the request, so the cancel lands while the client
    // is waiting for the answer rather than before sending.
    ASSERT_TRUE(testsupport::spinUntil([&] { return !tmdb().requestsTo(QStringLiteral("/3/slow")).isEmpty(); }));
    token->cancel();
    ASSERT_TRUE(finish(pending));
    EXPECT_EQ(pending->kind(), Kind::Cancelled);
    // A token cancelled beforehand stops the request before it is sent.
    const Outcome late = run(api->get(tmdbUrl(QStringLiteral("/echo")), {}, options));
    EXPECT_EQ(late.kind(), Kind::Cancelled);
    EXPECT_TRUE(tmdb().requestsTo(QStringLiteral("/3/echo")).isEmpty());
}

TEST_F(ApiClientTest, DestroyingTheClientCancelsItsOutstandingRequests) {
    auto api = client();
    auto pending = start(api->get(tmdbUrl(QStringLiteral("/slow"))));
    ASSERT_TRUE(testsupport::spinUntil([&] { return !tmdb().requestsTo(QStringLiteral("/3/slow")).isEmpty(); }));
    // The client is destroyed while "/slow" is still outstanding. The pending task must still end,
    // as Cancelled, so that finish returns.
    api.reset();
    ASSERT_TRUE(finish(pending));
    EXPECT_EQ(pending->kind(), Kind::Cancelled);
}

TEST_F(ApiClientTest, FailuresWithoutAnAnswerSayWhatFailed) {
    QTcpServer probe;
    // The test binds a free port and closes it again, leaving a port on the fake's host that
    // refuses connections.
    ASSERT_TRUE(probe.listen(QHostAddress(tmdb().host()), 0));
    const quint16 closedPort = probe.serverPort();
    probe.close();
    tmdb().route("GET", QStringLiteral("/3/drop"), FakeReply::drop());
    tmdb().route("GET", QStringLiteral("/3/cut"), FakeReply::cutOff(QByteArray(R"({"results":[1,2,3,4,5,6,7,8]})")));
    // TMDB_BASE_URL is unset before the client is made, so the relative-path case has no base
    // address to resolve against.
    loadEnv({{QStringLiteral("TMDB_BASE_URL"), std::nullopt}});
    auto api = client();
    const struct {
        const char *name;
        QString address;
        Kind kind;
    } cases[] = {
        {"refused", QStringLiteral("https://%1:%2/3/x").arg(tmdb().host()).arg(closedPort), Kind::ConnectionError},
        {"closed without answer", tmdbUrl(QStringLiteral("/drop")), Kind::ConnectionError},
        {"cut off after the headers", tmdbUrl(QStringLiteral("/cut")), Kind::ConnectionError},
        {"no base address", QStringLiteral("/trending/movie/day"), Kind::ConnectionError},
    };
    for (const auto &c : cases) {
        const Outcome o = run(api->get(c.address));
        ASSERT_TRUE(o.error) << c.name;
        EXPECT_EQ(o.kind(), c.kind) << c.name;
        EXPECT_FALSE(o.error->response()) << c.name;
        // Each failure is a ConnectionError with no response. Its message must not contain the
        // fake's host.
        EXPECT_FALSE(o.error->message().contains(tmdb().host())) << c.name;
    }
}

TEST_F(ApiClientTest, RequestsReadTheConfigurationWhenTheyRun) {
    auto api = client();
    // The configuration is reset after the client is built. The request then fails with a
    // non-ApiError exception, which collect stores in otherError.
    Env::reset();
    const Outcome o = run(api->get(tmdbUrl(QStringLiteral("/echo"))));
    EXPECT_FALSE(o.response);
    EXPECT_FALSE(o.otherError.isEmpty()) << "the configuration loader's not-initialised error reaches the caller";
}

// A plain test with no fixture: it loads its own configuration and resets it at the end.
TEST(RequestLogTest, LinesNameMethodServiceAndPathButNoQueryHeaderOrSecret) {
    Env::loadFromString(QStringLiteral("BACKEND_HOST=api.example.test\nSERVER_FINGERPRINT=aa\n"
                                       "BACKEND_SECRET_KEY=very-secret-value\n"));
    ApiRequest request;
    request.method = "GET";
    // The encoded slash %2F must stay encoded in the logged path, while the query with its token
    // must not appear at all.
    request.url = QUrl(QStringLiteral("https://api.example.test/api/app/ad%2Flinks?token=query-secret"));
    request.headers.set("X-Signature", "signature-value");
    request.headers.set("Authorization", "Bearer header-secret");
    ApiResponse response;
    response.statusCode = 200;
    response.body = "{\"k\":\"body-secret\"}";
    // The BadResponse error carries the 200 response, so the error line can be checked for both
    // the kind and the status.
    const ApiError error(ApiError::Kind::BadResponse, QStringLiteral("x"), response);
    const QString lines[] = {LoggingInterceptor::describeRequest(request),
                             LoggingInterceptor::describeResponse(request, response, 12),
                             LoggingInterceptor::describeError(request, error, 12)};
    for (const QString &line : lines) {
        EXPECT_TRUE(line.startsWith(QStringLiteral("[ApiClient] "))) << line.toStdString();
        // The backend host is logged as "backend", so the host named in BACKEND_HOST never
        // appears; the loop below checks this.
        EXPECT_TRUE(line.contains(QStringLiteral("GET backend /api/app/ad%2Flinks"))) << line.toStdString();
        for (const char *secret : {"query-secret", "signature-value", "header-secret", "body-secret", "very-secret-value",
                                   "api.example.test"})
            EXPECT_FALSE(line.contains(QLatin1String(secret))) << line.toStdString();
    }
    EXPECT_TRUE(lines[1].contains(QStringLiteral(" 200 ")));
    EXPECT_TRUE(lines[2].contains(QStringLiteral("bad response 200")));
    Env::reset();
}
