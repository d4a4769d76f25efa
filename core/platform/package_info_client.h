#pragma once

#include <QString>

#include <QCoroTask>

struct PackageInfo {
    QString appName;
    QString packageName;
    QString version;      // e.g. "1.0.0"
    QString buildNumber;  // e.g. "1"
};

// App side of the host's package information: the program's name, version and build number.
class PackageInfoClient {
public:
    static constexpr const char *kChannel = "zentaphor/package_info";

    static QCoro::Task<PackageInfo> getAll();
};
