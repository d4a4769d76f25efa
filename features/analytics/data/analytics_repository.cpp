/*
 * Keeps one installation identifier per installation and sends it with every event through the API
 * service. When a new identifier is made, the app version is read as well. getInstallationId runs
 * init at most once per process behind a serial gate, with m_initAttempted and m_initFinished
 * recording progress. sendEvent catches and logs every failure, so callers never see one.
 */
#include "features/analytics/data/analytics_repository.h"

#include "core/api/api_types.h"
#include "core/platform/package_info_client.h"
#include "core/services/box.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QRandomGenerator>

#include <stdexcept>

Q_LOGGING_CATEGORY(lcAnalytics, "zentaphor.analytics")

namespace {

QCoro::Task<QString> readInstalledVersion() {
    const PackageInfo info = co_await PackageInfoClient::getAll();
    co_return info.version;
}

QString boxName() { return QString::fromLatin1(AnalyticsRepository::kBoxName); }
BoxKey idKey() { return BoxKey(QString::fromLatin1(AnalyticsRepository::kInstallationIdKey)); }

void logFailure(std::exception_ptr error) {
    qCDebug(lcAnalytics).noquote() << "[AnalyticsRepository] Failed to send event:" << describeFailure(error);
}

std::runtime_error noIdentifierError() {
    return std::runtime_error("no installation identifier in this process");
}

}  // namespace

// An empty reader falls back to the package-information reader, so m_readVersion is always
// callable.
AnalyticsRepository::AnalyticsRepository(std::shared_ptr<AnalyticsApiService> api, VersionReader readVersion)
    : m_api(std::move(api)), m_readVersion(readVersion ? std::move(readVersion) : VersionReader(readInstalledVersion)) {}

QString AnalyticsRepository::generateInstallationId(qint64 millisecondsSinceEpoch) {
    quint32 words[4];
    // fillRange fills all four 32-bit words, giving 16 random bytes that toHex turns into the 32
    // digits.
    QRandomGenerator::system()->fillRange(words);
    QByteArray bytes(reinterpret_cast<const char *>(words), int(sizeof words));
    return QStringLiteral("zt_") + QString::number(millisecondsSinceEpoch) + QLatin1Char('_') +
           QString::fromLatin1(bytes.toHex());
}

QCoro::Task<void> AnalyticsRepository::sendEvent(AnalyticsEvent event, AnalyticsEventDetails details) {
    std::exception_ptr failure;
    try {
        const QString id = co_await getInstallationId();
        co_await m_api->sendEvent(id, event, std::move(details), m_appVersion);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) logFailure(failure);
}

QCoro::Task<QString> AnalyticsRepository::getInstallationId() {
    // The identifier is held before the version is read; callers wait until initialisation has finished so that
    // every event of the creating run carries the version. co_return of a member would move out of it: copy.
    if (m_initFinished && m_installationId) {
        QString held = *m_installationId;
        co_return held;
    }
    auto pass = co_await m_initGate.enter();
    // Only the first caller through the gate runs init; later callers, including any that waited
    // while it ran, go straight to the identifier check.
    if (!m_initAttempted) {
        m_initAttempted = true;
        std::exception_ptr failure;
        try {
            co_await init();
        } catch (...) {
            failure = std::current_exception();
        }
        // This flag is set even when init fails. A failed init is rethrown to its first caller
        // only; later callers get noIdentifierError if no identifier was kept.
        m_initFinished = true;
        if (failure) std::rethrow_exception(failure);
    }
    if (!m_installationId) throw noIdentifierError();
    QString id = *m_installationId;
    co_return id;
}

QCoro::Task<void> AnalyticsRepository::init() {
    m_box = Boxes::box(boxName());
    const engine::Value stored = m_box->get(idKey());
    if (stored.isString() && !stored.toString().isEmpty()) {
        m_installationId = stored.toString();
        co_return;
    }
    const QString id = generateInstallationId(QDateTime::currentMSecsSinceEpoch());
    // The identifier is written before it is held: if the write raises, nothing is kept and
    // getInstallationId raises.
    co_await m_box->put(idKey(), engine::Value(id));
    m_installationId = id;
    m_appVersion = co_await m_readVersion();
}
