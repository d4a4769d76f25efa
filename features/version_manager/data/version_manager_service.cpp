/*
 * Checks whether the backend publishes a version newer than the installed one. checkForUpdate
 * wraps _check and turns every exception into a logged nullopt. _check fetches the list, picks the
 * entry marked latest or else the first, reads the installed version through the injected reader
 * or the package information, and returns the entry only when it compares as newer part by part.
 */
#include "features/version_manager/data/version_manager_service.h"

#include "core/api/api_client.h"
#include "core/api/api_types.h"
#include "core/constants/api_constants.h"
#include "core/platform/package_info_client.h"

#include <QLoggingCategory>
#include <QStringList>

#include <algorithm>
#include <exception>
#include <stdexcept>

Q_LOGGING_CATEGORY(lcVersionManager, "zentaphor.version")

namespace {

QCoro::Task<QString> readPackageVersion() {
    const PackageInfo info = co_await PackageInfoClient::getAll();
    co_return info.version;
}

qint64 versionPart(const QStringList &parts, qsizetype index) {
    // A missing part counts as 0, so "1.2" equals "1.2.0".
    if (index >= parts.size()) return 0;
    bool ok = false;
    const qint64 value = parts[index].toLongLong(&ok, 10);
    // A non-numeric part, such as "3-beta", also counts as 0.
    return ok ? value : 0;
}

// The entry marked latest, else the first; raises when the list is empty or an entry does not read.
AppVersionModel chooseVersion(const engine::Value &versions) {
    if (!versions.isList()) throw std::runtime_error("\"versions\" is not a list");
    const engine::ValueList entries = versions.toList();
    if (entries.isEmpty()) throw std::runtime_error("no versions are published");
    std::vector<AppVersionModel> models;
    models.reserve(size_t(entries.size()));
    // Any entry that fails to read raises, so one bad entry fails the whole check.
    for (const engine::Value &entry : entries) models.push_back(AppVersionModel::fromJson(entry));
    const auto latest = std::find_if(models.begin(), models.end(), [](const AppVersionModel &m) { return m.latest; });
    // When several entries are marked latest, the first of them wins.
    return latest != models.end() ? *latest : models.front();
}

}  // namespace

VersionManagerService::VersionManagerService(std::shared_ptr<ApiClient> client, VersionReader readInstalledVersion)
    : m_client(std::move(client)),
      m_readInstalledVersion(readInstalledVersion ? std::move(readInstalledVersion)
                                                  : VersionReader(readPackageVersion)) {}

QString VersionManagerService::endpoint() { return ApiConstants::backendUrl() + QStringLiteral("/api/app/versions"); }

bool VersionManagerService::_isVersionNewer(const QString &remote, const QString &installed) {
    const QStringList remoteParts = remote.split(QLatin1Char('.'));
    const QStringList installedParts = installed.split(QLatin1Char('.'));
    // Parts are compared numerically up to the longer length: remote "1.10.0" against installed
    // "1.9" gives 10 > 9 in the second part, so it counts as newer.
    const qsizetype length = std::max(remoteParts.size(), installedParts.size());
    for (qsizetype i = 0; i < length; ++i) {
        const qint64 r = versionPart(remoteParts, i);
        const qint64 l = versionPart(installedParts, i);
        if (r != l) return r > l;
    }
    // Equal in every part means not newer.
    return false;
}

QCoro::Task<std::optional<AppVersionModel>> VersionManagerService::checkForUpdate() {
    std::optional<AppVersionModel> update;
    std::exception_ptr failure;
    try {
        // Awaited inside the try, so exceptions thrown anywhere in _check are caught.
        update = co_await _check();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        qCDebug(lcVersionManager).noquote() << "[VersionManager] Error checking version:" << describeFailure(failure);
        co_return std::nullopt;
    }
    co_return update;
}

QCoro::Task<std::optional<AppVersionModel>> VersionManagerService::_check() {
    // Thrown rather than returned so that checkForUpdate logs the missing client.
    if (!m_client) throw std::runtime_error("no web-service client");
    const QString address = endpoint();
    const ApiResponse response = co_await m_client->get(address);
    // A "success" that is not exactly true gives nullopt quietly, without a log line.
    if (response.data["success"] != engine::Value(true)) co_return std::nullopt;
    const AppVersionModel chosen = chooseVersion(response.data["versions"]);
    // Read only after a version is chosen, so a malformed list fails before the reader runs.
    const QString installed = co_await m_readInstalledVersion();
    if (!_isVersionNewer(chosen.version, installed)) co_return std::nullopt;
    co_return chosen;
}
