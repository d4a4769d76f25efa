/*
 * Scripts what the source chooser's helper depends on, for its QML tests. install() points
 * ServerSelectorHooks and the television query at this fixture, and provides a StreamingServerBloc
 * whose repository holds its fetch until answerWebPlayers() answers it. The hooks record play
 * starts, history records and navigation pushes into the fixture's lists and emit changed, and the
 * ad gate can be held until releaseGates(). g_installed names the fixture whose hooks are live, so
 * uninstall() and the destructor undo only their own installation. show() opens the helper on a
 * view with optional season and episode numbers.
 */
#include "source_chooser_fixture.h"

#include "core/di/app_providers.h"
#include "features/player/presentation/server_selector_helper.h"
#include "engine/value.h"
#include "features/player/presentation/server_selector_face.h"
#include "features/streaming_server/presentation/streaming_server_bloc.h"

#include <QDir>

#include <QCoroSignal>

// Answers one fetch when the test says so.
class ScriptedWebPlayerRepository : public StreamingServerRepository {
public:
    // Keeps a plain pointer to the fixture; fetchServers guards it with a QPointer while it waits.
    explicit ScriptedWebPlayerRepository(SourceChooserFixture *fixture)
        : StreamingServerRepository(WithoutClient{}), m_fixture(fixture) {}

    // Suspends until answer() clears m_waiting, re-checking after each changed signal from the
    // fixture. answerWebPlayers calls answer() before emitting changed, so the wake-up that
    // follows sees the answer.
    QCoro::Task<QList<StreamingServer>> fetchServers() override {
        QPointer<SourceChooserFixture> fixture(m_fixture);
        m_waiting = true;
        while (fixture && m_waiting) co_await qCoro(fixture.data(), &SourceChooserFixture::changed);
        co_return m_answer;
    }
    void answer(QList<StreamingServer> players) {
        m_answer = std::move(players);
        m_waiting = false;
    }

private:
    SourceChooserFixture *m_fixture;
    bool m_waiting = false;
    QList<StreamingServer> m_answer;
};

namespace {
// The fixture whose hooks are installed; a fixture going away later leaves a newer one's in place.
QPointer<SourceChooserFixture> g_installed;
}  // namespace

SourceChooserFixture::SourceChooserFixture(QObject *parent) : QObject(parent) {}

SourceChooserFixture::~SourceChooserFixture() {
    if (g_installed == this) uninstall();
}

void SourceChooserFixture::install() {
    g_installed = this;
    QPointer<SourceChooserFixture> self(this);
    ServerSelectorHooks hooks;
    // Only flags the test has set override the caller's default. Once the fixture is gone, every
    // flag takes its default.
    hooks.featureEnabled = [self](const ViewContext &, const QString &key, bool defaultValue) {
        return self && self->m_flags.contains(key) ? self->m_flags.value(key).toBool() : defaultValue;
    };
    hooks.sendPlayStart = [self](const QString &mediaId, const QString &mediaType, const QString &serverId) {
        if (!self) return;
        self->m_playStarts.append(QVariantMap{{QStringLiteral("mediaId"), mediaId},
                                              {QStringLiteral("mediaType"), mediaType},
                                              {QStringLiteral("serverId"), serverId}});
        Q_EMIT self->changed();
    };
    // A destroyed fixture yields nullopt, and with no answer set the gate yields true.
    hooks.adGate = [self](ViewContext) -> QCoro::Task<std::optional<bool>> {
        if (!self) co_return std::nullopt;
        // The answer is fixed before any hold, so changing it while the gate is held does not
        // affect this call.
        const std::optional<bool> answer =
            self->m_gateAnswer.isValid() ? std::optional<bool>(self->m_gateAnswer.toBool()) : std::optional<bool>(true);
        if (!self->m_holdGate) co_return answer;
        // Counts the held gates so the test can wait for them. releaseGates() resets the count and
        // wakes every held gate at once.
        ++self->m_gatesWaiting;
        Q_EMIT self->changed();
        co_await qCoro(self.data(), &SourceChooserFixture::gatesReleased);
        co_return answer;
    };
    hooks.record = [self](const ViewContext &, const MediaListModel &record) {
        if (!self) return;
        // Optional fields become a null QVariant (lastWatchedAt) or are left out (season and
        // episode), so the test can tell a missing value from zero.
        QVariantMap map{{QStringLiteral("id"), record.id()},
                        {QStringLiteral("progress"), record.progress()},
                        {QStringLiteral("lastPositionMs"), record.lastPositionMs()},
                        {QStringLiteral("lastWatchedAt"), record.lastWatchedAt() ? QVariant(*record.lastWatchedAt()) : QVariant()}};
        if (record.seasonNumber()) map.insert(QStringLiteral("seasonNumber"), *record.seasonNumber());
        if (record.episodeNumber()) map.insert(QStringLiteral("episodeNumber"), *record.episodeNumber());
        self->m_records.append(map);
        Q_EMIT self->changed();
    };
    hooks.push = [self](const QString &location, const QVariant &extra) {
        if (!self) return;
        self->m_pushes.append(QVariantMap{{QStringLiteral("location"), location}, {QStringLiteral("extra"), extra}});
        Q_EMIT self->changed();
    };
    // A fixed clock, so recorded times do not depend on when the test runs.
    hooks.now = [] { return QDateTime(QDate(2024, 5, 1), QTime(15, 0)); };
    ServerSelectorHooks::setForTesting(hooks);
    // The television answer is read on each call, so the test can flip it after install.
    ServerSelectorHelper::setTelevisionForTesting([self] { return self && self->m_television; });

    // The repository is kept so answerWebPlayers can reach it. The bloc's fetch, added at once,
    // waits in it until then.
    m_repository = std::make_shared<ScriptedWebPlayerRepository>(this);
    auto bloc = std::make_shared<StreamingServerBloc>(m_repository);
    AppProviders::provide<StreamingServerBloc>(bloc);
    bloc->add(FetchStreamingServers{});
}

void SourceChooserFixture::uninstall() {
    // Only the installed fixture resets, so an older fixture being torn down leaves a newer one's
    // hooks in place.
    if (g_installed != this) return;
    g_installed = nullptr;
    ServerSelectorHooks::resetForTesting();
    ServerSelectorHelper::setTelevisionForTesting(nullptr);
    AppProviders::remove<StreamingServerBloc>();
}

void SourceChooserFixture::answerWebPlayers(const QVariantList &players) {
    QList<StreamingServer> list;
    // Each entry goes through StreamingServer::fromJson, as if it came from the server's JSON.
    for (const QVariant &p : players) list.append(StreamingServer::fromJson(engine::Value::fromVariant(p).toMap()));
    if (m_repository) m_repository->answer(list);
    Q_EMIT changed();
}

void SourceChooserFixture::releaseGates() {
    m_gatesWaiting = 0;
    Q_EMIT gatesReleased();
    Q_EMIT changed();
}

MediaListModel SourceChooserFixture::item(const QVariantMap &json) {
    return MediaListModel::fromJson(engine::Value::fromVariant(json).toMap(), QStringLiteral("movie"));
}

void SourceChooserFixture::show(QObject *view, const MediaListModel &item, const QVariant &season,
                                const QVariant &episode) {
    const auto number = [](const QVariant &v) -> std::optional<qint64> {
        // An undefined or null season or episode becomes no number; anything else is taken as an
        // integer.
        if (!v.isValid() || v.isNull()) return std::nullopt;
        return v.toLongLong();
    };
    ServerSelectorHelper::open(view, item, number(season), number(episode));
}

QString SourceChooserFixture::artifactsDir() {
    const QString dir = QStringLiteral(ZEN_ARTIFACTS_DIR);
    // Creates the folder if needed, so tests can write files there straight away.
    QDir().mkpath(dir);
    return dir;
}
