#pragma once

#include "features/version_manager/data/app_version_model.h"

#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class ApiClient;

// Asks the own backend which application versions exist and whether one is newer than the installed one.
class VersionManagerService {
public:
    // Answers the installed application's version text.
    using VersionReader = std::function<QCoro::Task<QString>()>;

    // `readInstalledVersion` empty: the host's package information.
    explicit VersionManagerService(std::shared_ptr<ApiClient> client, VersionReader readInstalledVersion = {});

    // The published version marked latest (else the first listed) when it is newer than the installed one;
    // none otherwise. Never raises: every failure is logged and counts as no update.
    QCoro::Task<std::optional<AppVersionModel>> checkForUpdate();

    // Compares dot-separated versions part by part as decimal integers (a part that is not one counts as 0, a
    // missing part as 0). True only when `remote` is greater at the first differing part.
    static bool _isVersionNewer(const QString &remote, const QString &installed);

    static QString endpoint();  // backendUrl + "/api/app/versions"

private:
    QCoro::Task<std::optional<AppVersionModel>> _check();

    std::shared_ptr<ApiClient> m_client;
    VersionReader m_readInstalledVersion;
};
