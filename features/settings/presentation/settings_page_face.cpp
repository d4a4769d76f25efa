/*
 * Backs the settings page, showing the total storage as text and the application's version. Both
 * are fetched by coroutines started from the event loop after construction; each copies the shared
 * alive flag and the services before suspending, writes back only if the face still exists, then
 * signals changed().
 */
#include "features/settings/presentation/settings_page_face.h"

#include "core/di/app_providers.h"

#include <QLoggingCategory>

#include <exception>

// Uses the category defined with the storage service, so both log under one name.
Q_DECLARE_LOGGING_CATEGORY(lcStorage)

SettingsPageFace::SettingsPageFace(QObject *parent)
    : SettingsPageFace(AppProviders::read<SettingsBloc>(), std::make_shared<StorageService>(),
                          &PackageInfoClient::getAll, parent) {}

SettingsPageFace::SettingsPageFace(std::shared_ptr<SettingsBloc> settings, std::shared_ptr<StorageService> storage,
                                         AppInfo appInfo, QObject *parent)
    : QObject(parent), m_storage(std::move(storage)), m_appInfo(std::move(appInfo)) {
    // The holder belongs to the root view: the page's face never closes it.
    if (settings) m_settings = std::make_unique<SettingsFace>(std::move(settings), false);
    // Started from the event loop: a measurement that finishes at once would otherwise replace the first
    // "Calculating..." before anyone could read it.
    QMetaObject::invokeMethod(this, [this] {
        calculateTotalStorage();
        getAppInfo();
    }, Qt::QueuedConnection);
}

// Awaiting coroutines hold copies of this flag and find it false once they resume.
SettingsPageFace::~SettingsPageFace() { *m_alive = false; }

QString SettingsPageFace::versionLabel(const PackageInfo &info) {
    // Example: version "1.2.0" and build "7" give "v1.2.0 (7)".
    return QStringLiteral("v") + info.version + QStringLiteral(" (") + info.buildNumber + QLatin1Char(')');
}

void SettingsPageFace::calculateTotalStorage() { static_cast<void>(_calculateTotalStorage()); }

void SettingsPageFace::getAppInfo() { static_cast<void>(_getAppInfo()); }

QCoro::Task<void> SettingsPageFace::_calculateTotalStorage() {
    const std::shared_ptr<bool> alive = m_alive;
    const std::shared_ptr<StorageService> storage = m_storage;
    // Each start takes a new number, and only the latest may write the text, so a slower older
    // measurement cannot overwrite a newer result.
    const int calculation = ++m_calculation;
    QString text;
    try {
        text = StorageService::_formatBytes(co_await storage->_calculateTotalStorage());
    } catch (const std::exception &e) {
        qCDebug(lcStorage).noquote() << "[SettingsScreen] Measuring the storage failed:" << e.what();
        text = kUnknown;
    }
    // A later computation supersedes this one.
    if (!*alive || calculation != m_calculation) co_return;
    m_storageText = text;
    Q_EMIT changed();
}

QCoro::Task<void> SettingsPageFace::_getAppInfo() {
    const std::shared_ptr<bool> alive = m_alive;
    // Without an info source the version text stays as it is.
    if (!m_appInfo) co_return;
    const AppInfo appInfo = m_appInfo;
    try {
        const PackageInfo info = co_await appInfo();
        if (!*alive) co_return;
        m_versionText = versionLabel(info);
        Q_EMIT changed();
    } catch (const std::exception &e) {
        // A failure is only logged; the version text keeps its previous value.
        qCDebug(lcStorage).noquote() << "[SettingsScreen] The application information is unavailable:" << e.what();
    }
}
