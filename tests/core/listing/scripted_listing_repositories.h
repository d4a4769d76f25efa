#pragma once

// Listing repositories whose pages the test answers, one request at a time, and the two listing twins as
// parameters of typed tests.

#include "features/genre_media/presentation/genre_media_bloc.h"
#include "features/genre_media/presentation/genre_media_face.h"
#include "features/network_media/presentation/network_media_bloc.h"
#include "features/network_media/presentation/network_media_face.h"

#include "support/catalogue.h"

#include <QCoroTask>

#include <coroutine>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace listingtest {

// "Title <id>" with a poster path of its own.
inline MediaListModel item(qint64 id, const QString &type = QStringLiteral("movie")) {
    // Each id gets its own poster path, /p plus the id plus .jpg, so every item passes listing
    // code that keeps only entries with a poster.
    return testsupport::CatalogueEntry(id).type(type).poster(QStringLiteral("/p%1.jpg").arg(id));
}

inline QList<MediaListModel> items(std::initializer_list<qint64> ids) {
    return testsupport::titles(ids, [](qint64 id) { return item(id); });
}

inline QList<qint64> idsOf(const QList<MediaListModel> &list) {
    QList<qint64> out;
    // Reduces a list to its ids so tests can compare order and repeats with a plain list.
    for (const MediaListModel &m : list) out.append(m.id());
    return out;
}

// One page request, held until the test answers it.
struct PendingPage {
    QString key;
    int page = 0;
    QString mediaType;

    // Set together with done by finish; a value means reply, none means the fetch throws.
    std::optional<QList<MediaListModel>> answer;  // none with `done`: raise
    bool done = false;
    // The coroutine suspended on this page, or empty if nothing is waiting yet.
    std::coroutine_handle<> waiting;

    void reply(QList<MediaListModel> list) { finish(std::move(list)); }
    void fail() { finish(std::nullopt); }

private:
    void finish(std::optional<QList<MediaListModel>> result) {
        answer = std::move(result);
        done = true;
        // Exchanging the handle to empty before resuming makes a second reply or fail resume
        // nothing; if no coroutine waits yet, the stored answer is read when the awaiter checks
        // done.
        if (auto h = std::exchange(waiting, {})) h.resume();
    }
};

struct PendingAwaiter {
    std::shared_ptr<PendingPage> page;
    // An already answered page, as with autoAnswer, lets the coroutine go on without suspending.
    bool await_ready() const { return page->done; }
    void await_suspend(std::coroutine_handle<> h) { page->waiting = h; }
    void await_resume() const {}
};

// Records every request; answers at once while `autoAnswer` is set (none: raise), else holds it.
class PageScript {
public:
    using Answer = std::function<std::optional<QList<MediaListModel>>(const PendingPage &)>;

    // Not a coroutine itself, so the request is recorded as soon as the repository is called,
    // before anyone awaits the returned task.
    QCoro::Task<QList<MediaListModel>> request(QString key, int page, QString mediaType) {
        auto pending = std::make_shared<PendingPage>();
        pending->key = key;
        pending->page = page;
        pending->mediaType = mediaType;
        requests.append(pending);
        // autoAnswer answers before wait starts, so the awaiter finds done already set.
        if (autoAnswer) {
            if (auto answer = autoAnswer(*pending))
                pending->reply(*answer);
            else
                pending->fail();
        }
        return wait(pending);
    }

    static QCoro::Task<QList<MediaListModel>> wait(std::shared_ptr<PendingPage> pending) {
        // A named awaiter: g++ 12 destroys a braced temporary of a co_await twice (its shared_ptr released
        // once too often).
        PendingAwaiter awaiter{pending};
        co_await awaiter;
        // A failed page surfaces as an exception from the awaited task, which the bloc sees as a
        // failing fetch.
        if (!pending->answer) throw std::runtime_error("the page failed");
        co_return *pending->answer;
    }

    QList<std::shared_ptr<PendingPage>> requests;
    // Empty by default, which leaves every request pending until the test answers it.
    Answer autoAnswer;
};

class ScriptedGenreRepository : public GenreMediaRepository {
public:
    // The base repository gets a null dependency because every fetch is overridden and served by
    // the script.
    explicit ScriptedGenreRepository(std::shared_ptr<PageScript> script)
        : GenreMediaRepository(nullptr), m_script(std::move(script)) {}
    QCoro::Task<QList<MediaListModel>> fetchMediaByGenre(qint64 genreId, int page, QString mediaType) override {
        // The genre id becomes a decimal string so both repositories share one string key in
        // PendingPage.
        return m_script->request(QString::number(genreId), page, mediaType);
    }

private:
    std::shared_ptr<PageScript> m_script;
};

class ScriptedNetworkRepository : public NetworkMediaRepository {
public:
    explicit ScriptedNetworkRepository(std::shared_ptr<PageScript> script)
        : NetworkMediaRepository(nullptr), m_script(std::move(script)) {}
    QCoro::Task<QList<MediaListModel>> fetchMediaByNetwork(QString networkName, int page, QString mediaType) override {
        return m_script->request(networkName, page, mediaType);
    }

private:
    std::shared_ptr<PageScript> m_script;
};

// The genre listing as a typed-test parameter.
struct GenreTwin {
    using Bloc = GenreMediaBloc;
    using Face = GenreMediaFace;
    using State = GenreMediaState;
    using Loading = GenreMediaLoading;
    using Loaded = GenreMediaLoaded;
    using Error = GenreMediaError;
    using Initial = GenreMediaInitial;

    // Must match the id passed in fetchInitial and face, written as a string as keyOf returns it.
    static inline const QString key = QStringLiteral("28");
    static inline const QString defaultType = QStringLiteral("movie");
    static inline const QString otherType = QStringLiteral("tv");

    static std::shared_ptr<Bloc> makeBloc(std::shared_ptr<PageScript> script) {
        return std::make_shared<Bloc>(std::make_shared<ScriptedGenreRepository>(std::move(script)));
    }
    static GenreMediaFetchInitial fetchInitial(const QString &title) { return {28, title}; }
    static GenreMediaTypeChanged typeChanged(const QString &type) { return {type}; }
    static GenreMediaLoadMore loadMore() { return {}; }
    // Reads the listing's key from a Loaded state in the same string form the requests carry.
    static QString keyOf(const Loaded &loaded) { return QString::number(loaded.genreId); }
    // A face as the genre route makes it.
    static std::unique_ptr<Face> face(std::shared_ptr<Bloc> bloc, const QString &title) {
        return std::make_unique<Face>(std::move(bloc), 28, title);
    }
};

struct NetworkTwin {
    using Bloc = NetworkMediaBloc;
    using Face = NetworkMediaFace;
    using State = NetworkMediaState;
    using Loading = NetworkMediaLoading;
    using Loaded = NetworkMediaLoaded;
    using Error = NetworkMediaError;
    using Initial = NetworkMediaInitial;

    static inline const QString key = QStringLiteral("Netflix");
    static inline const QString defaultType = QStringLiteral("tv");
    static inline const QString otherType = QStringLiteral("movie");

    static std::shared_ptr<Bloc> makeBloc(std::shared_ptr<PageScript> script) {
        return std::make_shared<Bloc>(std::make_shared<ScriptedNetworkRepository>(std::move(script)));
    }
    // The network name is the key itself, so requests and keyOf compare against it directly.
    static NetworkMediaFetchInitial fetchInitial(const QString &title) { return {key, title}; }
    static NetworkMediaTypeChanged typeChanged(const QString &type) { return {type}; }
    static NetworkMediaLoadMore loadMore() { return {}; }
    static QString keyOf(const Loaded &loaded) { return loaded.networkName; }
    // A face as the network route makes it.
    static std::unique_ptr<Face> face(std::shared_ptr<Bloc> bloc, const QString &title) {
        return std::make_unique<Face>(std::move(bloc), key, title);
    }
};

}  // namespace listingtest
