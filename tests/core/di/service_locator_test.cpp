// The registry: lazy singletons created at their first look-up (their dependencies first) and shared,
// factories that make a new instance per look-up, and errors that name the type. Stand-in types play the
// web client, services, repositories and state holders.
#include "core/bloc/cubit.h"
#include "core/bloc/state_recorder.h"
#include "core/di/service_locator.h"

#include <QCoroSignal>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace standin {

QStringList created;
QStringList destroyed;

struct Client {
    Client() { created << QStringLiteral("Client"); }
    ~Client() { destroyed << QStringLiteral("Client"); }
};

struct ApiService {
    explicit ApiService(std::shared_ptr<Client> c) : client(std::move(c)) { created << QStringLiteral("ApiService"); }
    ~ApiService() { destroyed << QStringLiteral("ApiService"); }
    std::shared_ptr<Client> client;
};

struct Repository {
    explicit Repository(std::shared_ptr<ApiService> s) : service(std::move(s)) { created << QStringLiteral("Repository"); }
    ~Repository() { destroyed << QStringLiteral("Repository"); }
    std::shared_ptr<ApiService> service;
};

// Repositories that are built with a web client: the shared one or one of their own.
template<int N>
struct ClientRepository {
    // N only makes four distinct types, since the registry accepts a single registration per type.
    explicit ClientRepository(std::shared_ptr<Client> c) : client(std::move(c)) {}
    std::shared_ptr<Client> client;
};

// Registered as a factory, so each look-up builds a new Bloc around the one shared Repository.
struct Bloc {
    explicit Bloc(std::shared_ptr<Repository> r) : repository(std::move(r)) {}
    std::shared_ptr<Repository> repository;
};

struct Faulty {
    Faulty() {
        // failuresLeft is compared and then decremented on every construction; with failuresLeft
        // set to 1, the first construction sees 1 and throws, and the second sees 0 and succeeds.
        if (failuresLeft-- > 0) throw std::runtime_error("cannot build");
    }
    static inline int failuresLeft = 0;
};

// Its registration looks itself up, to reach the self-dependency error.
struct Loop {};

// Like the advertisement holder: its registration starts a fetch when the registry creates it.
class AdLinks : public QObject {
    Q_OBJECT
public:
    // Counts calls to AdCubit::fetch, so a test can see whether creating the cubit started a
    // fetch.
    int fetches = 0;
    void answer(QStringList links) {
        // The links are stored before the signal, so they are ready when the resumed fetch reads
        // answer_.
        answer_ = std::move(links);
        Q_EMIT answered();
    }
    QStringList answer_;

signals:
    void answered();
};

class AdCubit : public Cubit<QStringList> {
public:
    explicit AdCubit(std::shared_ptr<AdLinks> links) : Cubit(QStringList{}), links_(std::move(links)) {}
    // Counts the call, suspends until AdLinks emits answered, then emits the stored links as the
    // cubit's new state.
    HolderTask<> fetch() {
        ++links_->fetches;
        co_await qCoro(links_.get(), &AdLinks::answered);
        emit(links_->answer_);
    }

private:
    std::shared_ptr<AdLinks> links_;
};

}  // namespace standin

namespace {

using namespace standin;

class ServiceLocatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        created.clear();
        destroyed.clear();
        // Each creator calls sl.get only when it runs, so dependencies are resolved at the first
        // look-up and registration order does not matter.
        sl.registerLazySingleton<Client>([] { return std::make_shared<Client>(); });
        sl.registerLazySingleton<ApiService>([] { return std::make_shared<ApiService>(sl.get<Client>()); });
        sl.registerLazySingleton<Repository>([] { return std::make_shared<Repository>(sl.get<ApiService>()); });
        sl.registerLazySingleton<ClientRepository<1>>(
            [] { return std::make_shared<ClientRepository<1>>(sl.get<Client>()); });
        sl.registerLazySingleton<ClientRepository<2>>(
            [] { return std::make_shared<ClientRepository<2>>(sl.get<Client>()); });
        sl.registerLazySingleton<ClientRepository<3>>(
            [] { return std::make_shared<ClientRepository<3>>(std::make_shared<Client>()); });
        sl.registerLazySingleton<ClientRepository<4>>(
            [] { return std::make_shared<ClientRepository<4>>(std::make_shared<Client>()); });
        // The factory returns a unique_ptr, yet get hands back a shared_ptr that the caller alone
        // owns, as the factory test checks with use_count.
        sl.registerFactory<standin::Bloc>([] { return std::make_unique<standin::Bloc>(sl.get<Repository>()); });
    }
    // reset drops the registrations too, so the next SetUp can register the same types without a
    // duplicate error.
    void TearDown() override { sl.reset(); }
};

TEST_F(ServiceLocatorTest, FirstLookUpCreatesTheSingletonAfterWhatItIsCreatedWith) {
    EXPECT_TRUE(created.isEmpty()) << "registering creates nothing";

    const std::shared_ptr<Repository> repository = sl.get<Repository>();

    // Creation runs bottom-up: Repository's creator asks for ApiService, whose creator asks for
    // Client, and each constructor logs only after its argument exists.
    EXPECT_EQ(created, (QStringList{"Client", "ApiService", "Repository"}));
    EXPECT_EQ(sl.get<Repository>(), repository);
    EXPECT_EQ(sl.get<ApiService>(), repository->service);
    EXPECT_EQ(created.size(), 3) << "later look-ups create nothing";
}

TEST_F(ServiceLocatorTest, FactoriesMakeANewInstanceOwnedByTheCaller) {
    const std::shared_ptr<standin::Bloc> first = sl.get<standin::Bloc>();
    const std::shared_ptr<standin::Bloc> second = sl.get<standin::Bloc>();

    EXPECT_NE(first, second);
    EXPECT_EQ(first.use_count(), 1);
    EXPECT_EQ(first->repository, second->repository) << "what they are built with is the shared singleton";
}

TEST_F(ServiceLocatorTest, SharedAndOwnClientsAreTheObjectsTheRegistrationsSay) {
    const auto shared = sl.get<Client>();
    const auto a = sl.get<ClientRepository<1>>();
    const auto b = sl.get<ClientRepository<2>>();
    const auto own1 = sl.get<ClientRepository<3>>();
    const auto own2 = sl.get<ClientRepository<4>>();

    EXPECT_EQ(a->client, shared);
    EXPECT_EQ(b->client, shared);
    // Registrations 3 and 4 each call make_shared<Client> in their creator, so each gets a client
    // of its own, shared neither with sl nor with each other.
    EXPECT_NE(own1->client, shared);
    EXPECT_NE(own2->client, shared);
    EXPECT_NE(own1->client, own2->client);
}

TEST_F(ServiceLocatorTest, SecondRegistrationRaisesNamingTheTypeAndKeepsTheFirst) {
    const auto repository = sl.get<Repository>();
    const std::function<void()> attempts[] = {
        [] { sl.registerLazySingleton<Repository>([] { return std::shared_ptr<Repository>(); }); },
        [] { sl.registerFactory<Repository>([] { return std::shared_ptr<Repository>(); }); },
        [] { sl.registerLazySingleton<standin::Bloc>([] { return std::shared_ptr<standin::Bloc>(); }); },
        [] { sl.registerFactory<standin::Bloc>([] { return std::shared_ptr<standin::Bloc>(); }); },
    };
    // The expected messages use the namespace-qualified type name.
    const char *names[] = {"standin::Repository", "standin::Repository", "standin::Bloc", "standin::Bloc"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        try {
            attempts[i]();
            ADD_FAILURE() << "no error";
        } catch (const std::invalid_argument &e) {
            EXPECT_EQ(std::string(e.what()), std::string("Type ") + names[i] + " is already registered.");
        }
    }
    // Both first registrations survive: the same singleton instance comes back, and the Bloc
    // factory still builds.
    EXPECT_EQ(sl.get<Repository>(), repository);
    EXPECT_NE(sl.get<standin::Bloc>(), nullptr);
}

TEST_F(ServiceLocatorTest, LookUpOfAnUnregisteredTypeRaisesNamingIt) {
    EXPECT_FALSE(sl.isRegistered<Faulty>());
    EXPECT_TRUE(sl.isRegistered<Repository>());
    try {
        sl.get<Faulty>();
        ADD_FAILURE() << "no error";
    } catch (const std::logic_error &e) {
        EXPECT_STREQ(e.what(), "Type standin::Faulty is not registered.");
    }
}

TEST_F(ServiceLocatorTest, CreationErrorReachesTheCallerAndTheNextLookUpTriesAgain) {
    sl.registerLazySingleton<Faulty>([] { return std::make_shared<Faulty>(); });
    // One failure: the first get throws from Faulty's constructor and nothing is stored, so the
    // second get calls the creator again and keeps its result.
    Faulty::failuresLeft = 1;

    EXPECT_THROW(sl.get<Faulty>(), std::runtime_error);
    const auto made = sl.get<Faulty>();
    EXPECT_NE(made, nullptr);
    EXPECT_EQ(sl.get<Faulty>(), made);
}

TEST_F(ServiceLocatorTest, SingletonThatNeedsItselfRaisesInsteadOfRecursing) {
    // The creator asks for Loop while Loop is being created; the registry has to detect this and
    // throw rather than recurse until the stack runs out.
    sl.registerLazySingleton<Loop>([] {
        sl.get<Loop>();
        return std::make_shared<Loop>();
    });
    try {
        sl.get<Loop>();
        ADD_FAILURE() << "no error";
    } catch (const std::logic_error &e) {
        EXPECT_STREQ(e.what(), "Type standin::Loop needs itself to be created.");
    }
}

TEST_F(ServiceLocatorTest, ResetReleasesSingletonsNewestFirstAndForgetsRegistrations) {
    sl.get<Repository>();
    sl.reset();

    EXPECT_EQ(destroyed, (QStringList{"Repository", "ApiService", "Client"}));
    EXPECT_FALSE(sl.isRegistered<Client>());
    // After reset the same type can be registered again.
    sl.registerLazySingleton<Client>([] { return std::make_shared<Client>(); });
    EXPECT_NE(sl.get<Client>(), nullptr);
}

TEST_F(ServiceLocatorTest, HolderSingletonStartsItsFetchAtItsFirstLookUp) {
    sl.registerLazySingleton<AdLinks>([] { return std::make_shared<AdLinks>(); });
    sl.registerLazySingleton<AdCubit>([] {
        auto cubit = std::make_shared<AdCubit>(sl.get<AdLinks>());
        // The returned task is discarded; the fetch stays suspended on answered while the registry
        // stores the cubit.
        static_cast<void>(cubit->fetch());
        return cubit;
    });
    const auto links = sl.get<AdLinks>();
    // Looking up AdLinks alone starts no fetch; only creating AdCubit does.
    EXPECT_EQ(links->fetches, 0);

    const auto cubit = sl.get<AdCubit>();
    EXPECT_EQ(links->fetches, 1);
    // The recorder is attached before the answer, so it sees the state that the fetch emits.
    StateRecorder recorder(*cubit);
    links->answer({QStringLiteral("https://ads.example/1")});
    ASSERT_TRUE(recorder.waitForCount(1));
    EXPECT_EQ(recorder.states(), (std::vector<QStringList>{{QStringLiteral("https://ads.example/1")}}));

    sl.get<AdCubit>();
    // This look-up returns the stored cubit, so neither its creator nor a second fetch runs.
    EXPECT_EQ(links->fetches, 1);
}

}  // namespace

#include "service_locator_test.moc"
