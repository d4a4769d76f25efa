/*
 * Answers a "getInfo" call on its channel with a map of system facts read from QSysInfo at the
 * moment of each call. Any other method is reported as not implemented.
 */
#include "device_info.h"

#include "engine/registry.h"

#include <QSysInfo>

namespace host {

void registerDeviceInfo(engine::Registrar *registrar) {
    registrar->messenger()->setMethodHandler(
        QStringLiteral("zentaphor/device_info"), [](const engine::MethodCall &call, engine::MethodResultPtr result) {
            // Arguments are ignored; only the method name selects the reply.
            if (call.method != QLatin1String("getInfo")) return result->notImplemented();
            result->success(engine::ValueMap{{"osName", QSysInfo::productType()},
                                             {"osVersion", QSysInfo::productVersion()},
                                             {"prettyName", QSysInfo::prettyProductName()},
                                             {"kernelName", QSysInfo::kernelType()},
                                             {"kernelVersion", QSysInfo::kernelVersion()},
                                             {"architecture", QSysInfo::currentCpuArchitecture()},
                                             {"hostName", QSysInfo::machineHostName()}});
        });
}

}  // namespace host
