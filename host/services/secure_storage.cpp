#include "secure_storage.h"

#include "serial_calls.h"

#include "engine/registry.h"

#include <QAbstractEventDispatcher>
#include <QLoggingCategory>
#include <QPointer>
#include <QThread>
#include <QThreadPool>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

// GLib headers use `signals` as an identifier.
#undef signals
#include <libsecret/secret.h>
#define signals Q_SIGNALS

Q_LOGGING_CATEGORY(lcSecureStorage, "zentaphor.host.secure_storage")

namespace host {
namespace {

constexpr auto kChannel = "zentaphor/secure_storage";

using engine::MethodResponse;
using Completion = std::function<void(MethodResponse)>;

// Our items: one text per name, tagged with our schema so no other application's items match.
const SecretSchema *schema() {
    static const SecretSchema s = [] {
        SecretSchema v{};
        v.name = "app.zentaphor.Secret";
        v.flags = SECRET_SCHEMA_NONE;
        v.attributes[0] = {"key", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return v;
    }();
    return &s;
}

struct HashTableUnref {
    void operator()(GHashTable *t) const { g_hash_table_unref(t); }
};
using Attributes = std::unique_ptr<GHashTable, HashTableUnref>;

Attributes attributesFor(const QByteArray &key) {
    return Attributes(secret_attributes_build(schema(), "key", key.constData(), nullptr));
}

struct ItemsFree {
    void operator()(GList *l) const { g_list_free_full(l, g_object_unref); }
};
using Items = std::unique_ptr<GList, ItemsFree>;

struct ErrorFree {
    void operator()(GError *e) const { g_error_free(e); }
};
using Error = std::unique_ptr<GError, ErrorFree>;

MethodResponse unavailable(const QString &message) {
    return MethodResponse::error(QStringLiteral("unavailable"), message);
}

// Any failure of the key store is an error: callers must never mistake it for "no value".
MethodResponse failure(const GError *error) {
    const QString detail = QString::fromUtf8(error->message);
    qCWarning(lcSecureStorage) << "[SecureStorage] The key store failed:" << detail;
    // The bus gave up waiting for the store (it waits for a prompt that never comes): App's own time-out.
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT) || g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_TIMEOUT) ||
        g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_TIMED_OUT))
        return MethodResponse::error(QStringLiteral("timeout"), QStringLiteral("The key store did not answer: ") + detail);
    const bool storeFault = error->domain == SECRET_ERROR && error->code != SECRET_ERROR_IS_LOCKED &&
                            error->code != SECRET_ERROR_NO_SUCH_OBJECT;
    if (storeFault) return MethodResponse::error(QStringLiteral("failed"), QStringLiteral("The key store failed: ") + detail);
    return unavailable(QStringLiteral("The key store is unavailable: ") + detail);
}

MethodResponse lockedStore() {
    qCWarning(lcSecureStorage) << "[SecureStorage] The key store is locked.";
    return unavailable(QStringLiteral("The key store is locked."));
}

// ---- the three operations as asynchronous libsecret chains; `done` runs once ----

struct Pending {
    Completion done;
    QByteArray key;
    SecretItem *item = nullptr;  // owned

    ~Pending() {
        if (item) g_object_unref(item);
    }
};

void onReadLoaded(GObject *, GAsyncResult *res, gpointer data) {
    std::unique_ptr<Pending> p(static_cast<Pending *>(data));
    GError *rawError = nullptr;
    secret_item_load_secret_finish(p->item, res, &rawError);
    Error error(rawError);
    if (error) return p->done(failure(error.get()));
    SecretValue *value = secret_item_get_secret(p->item);
    if (!value) return p->done(unavailable(QStringLiteral("The key store did not hand out the stored value.")));
    gsize length = 0;
    const gchar *bytes = secret_value_get(value, &length);
    const bool text = g_utf8_validate(bytes, gssize(length), nullptr);
    const QString out = text ? QString::fromUtf8(bytes, qsizetype(length)) : QString();
    secret_value_unref(value);
    if (!text) return p->done(MethodResponse::error(QStringLiteral("failed"), QStringLiteral("The stored value is not text.")));
    p->done(MethodResponse::success(out));
}

void onReadSearched(GObject *, GAsyncResult *res, gpointer data) {
    std::unique_ptr<Pending> p(static_cast<Pending *>(data));
    GError *rawError = nullptr;
    Items items(secret_service_search_finish(nullptr, res, &rawError));
    Error error(rawError);
    if (error) return p->done(failure(error.get()));
    if (!items) return p->done(MethodResponse::success());  // nothing stored under this name
    // Loaded on its own, so a locked item (its unlock refused) fails here instead of reading as "no value".
    p->item = static_cast<SecretItem *>(g_object_ref(items->data));
    SecretItem *item = p->item;
    secret_item_load_secret(item, nullptr, onReadLoaded, p.release());
}

// Not the password lookup: that answers "nothing found" for a locked item whose unlock is refused.
void startRead(const QByteArray &key, Completion done) {
    const Attributes attrs = attributesFor(key);
    secret_service_search(nullptr, schema(), attrs.get(), SECRET_SEARCH_UNLOCK, nullptr, onReadSearched,
                          new Pending{std::move(done), key});
}

void onStored(GObject *, GAsyncResult *res, gpointer data) {
    std::unique_ptr<Pending> p(static_cast<Pending *>(data));
    GError *rawError = nullptr;
    secret_service_store_finish(nullptr, res, &rawError);
    Error error(rawError);
    p->done(error ? failure(error.get()) : MethodResponse::success());
}

void startWrite(const QByteArray &key, const QByteArray &value, Completion done) {
    const Attributes attrs = attributesFor(key);
    SecretValue *secret = secret_value_new(value.constData(), gssize(value.size()), "text/plain");
    // Replaces an item with the same name in the default collection.
    secret_service_store(nullptr, schema(), attrs.get(), SECRET_COLLECTION_DEFAULT, "Zentaphor", secret, nullptr,
                         onStored, new Pending{std::move(done), key});
    secret_value_unref(secret);
}

void onRemoveChecked(GObject *, GAsyncResult *res, gpointer data) {
    std::unique_ptr<Pending> p(static_cast<Pending *>(data));
    GError *rawError = nullptr;
    Items items(secret_service_search_finish(nullptr, res, &rawError));
    Error error(rawError);
    if (error) return p->done(failure(error.get()));
    // Clearing skips locked items without a word; what is left was not removed.
    p->done(items ? lockedStore() : MethodResponse::success());
}

void onCleared(GObject *, GAsyncResult *res, gpointer data) {
    std::unique_ptr<Pending> p(static_cast<Pending *>(data));
    GError *rawError = nullptr;
    secret_service_clear_finish(nullptr, res, &rawError);
    Error error(rawError);
    if (error) return p->done(failure(error.get()));
    const Attributes attrs = attributesFor(p->key);
    secret_service_search(nullptr, schema(), attrs.get(), SECRET_SEARCH_ALL, nullptr, onRemoveChecked, p.release());
}

void onRemoveSearched(GObject *, GAsyncResult *res, gpointer data) {
    std::unique_ptr<Pending> p(static_cast<Pending *>(data));
    GError *rawError = nullptr;
    Items items(secret_service_search_finish(nullptr, res, &rawError));
    Error error(rawError);
    if (error) return p->done(failure(error.get()));
    if (!items) return p->done(MethodResponse::success());
    const Attributes attrs = attributesFor(p->key);
    secret_service_clear(nullptr, schema(), attrs.get(), nullptr, onCleared, p.release());
}

// Search with unlocking first, so a locked keyring gets its chance to ask the user; then clear; then check.
void startRemove(const QByteArray &key, Completion done) {
    const Attributes attrs = attributesFor(key);
    secret_service_search(nullptr, schema(), attrs.get(), SecretSearchFlags(SECRET_SEARCH_ALL | SECRET_SEARCH_UNLOCK),
                          nullptr, onRemoveSearched, new Pending{std::move(done), key});
}

// Runs one chain to its end on the calling thread, under a main context of its own.
MethodResponse runToEnd(const std::function<void(Completion)> &start) {
    GMainContext *context = g_main_context_new();
    g_main_context_push_thread_default(context);
    std::optional<MethodResponse> out;
    start([&out](MethodResponse r) { out = std::move(r); });
    while (!out) g_main_context_iteration(context, TRUE);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    return std::move(*out);
}

bool loopDispatchesGlib() {
    const QAbstractEventDispatcher *d = QAbstractEventDispatcher::instance(QThread::currentThread());
    return d && d->inherits("QEventDispatcherGlib");
}


// Runs the key-store operations one at a time, in the order they were asked for. On a GLib event loop (Qt's
// default on Linux) the chains run on it without blocking; on any other loop their callbacks would never be
// dispatched, so they run on a worker thread instead.
class SecretStore : public QObject {
public:
    explicit SecretStore(QObject *parent) : QObject(parent), m_onLoop(loopDispatchesGlib()) {
        m_worker.setMaxThreadCount(1);
    }

    ~SecretStore() override { m_worker.waitForDone(); }

    void handle(const engine::MethodCall &call, const engine::MethodResultPtr &result) {
        const engine::Value args = call.arguments;
        const engine::Value key = args["key"];
        if (call.method != QLatin1String("read") && call.method != QLatin1String("write") &&
            call.method != QLatin1String("delete")) {
            result->notImplemented();
            return;
        }
        if (!key.isString() || key.toString().isEmpty()) {
            result->error(QStringLiteral("invalid-argument"), QStringLiteral("A non-empty text \"key\" is required."));
            return;
        }
        const QByteArray keyUtf8 = key.toString().toUtf8();
        std::function<void(Completion)> start;
        if (call.method == QLatin1String("read")) {
            start = [keyUtf8](Completion done) { startRead(keyUtf8, std::move(done)); };
        } else if (call.method == QLatin1String("write")) {
            const engine::Value value = args["value"];
            if (!value.isString()) {
                result->error(QStringLiteral("invalid-argument"), QStringLiteral("A text \"value\" is required."));
                return;
            }
            const QByteArray valueUtf8 = value.toString().toUtf8();
            start = [keyUtf8, valueUtf8](Completion done) { startWrite(keyUtf8, valueUtf8, std::move(done)); };
        } else {
            start = [keyUtf8](Completion done) { startRemove(keyUtf8, std::move(done)); };
        }
        run(std::move(start), result);
    }

private:
    void run(std::function<void(Completion)> start, engine::MethodResultPtr result) {
        if (!m_onLoop) {
            m_worker.start([start = std::move(start), result]() { deliver(result, runToEnd(start)); });
            return;
        }
        m_calls.enqueue(result, std::move(start));
    }

    const bool m_onLoop;
    SerialCalls m_calls{this};
    QThreadPool m_worker;
};

}  // namespace

void registerSecureStorage(engine::Registrar *registrar) {
    if (!registrar || !registrar->messenger()) return;
    QPointer<SecretStore> store = new SecretStore(registrar);
    registrar->messenger()->setMethodHandler(
        QString::fromLatin1(kChannel), [store](const engine::MethodCall &call, engine::MethodResultPtr result) {
            if (!store) {
                result->error(QStringLiteral("unavailable"), QStringLiteral("The key store service has stopped."));
                return;
            }
            store->handle(call, result);
        });
}

}  // namespace host
