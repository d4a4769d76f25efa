#pragma once

#include <QString>

#include <QCoroTask>

// Facts about the system the program runs on. No identifiers of the machine or the user.
struct DeviceInfo {
    QString osName;         // e.g. "debian"
    QString osVersion;      // e.g. "12"
    QString prettyName;     // e.g. "Debian GNU/Linux 12 (bookworm)"
    QString kernelName;     // e.g. "linux"
    QString kernelVersion;
    QString architecture;   // e.g. "x86_64"
    QString hostName;
};

// App side of the host's device information.
class DeviceInfoClient {
public:
    static constexpr const char *kChannel = "zentaphor/device_info";

    static QCoro::Task<DeviceInfo> getInfo();
};
