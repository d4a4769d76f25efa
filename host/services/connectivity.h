#pragma once

#include <QList>
#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QStringList>

#include <optional>

namespace engine {
class Registrar;
}

namespace host {

// Connection kinds ("wifi", "ethernet", "mobile", "other", or just "none") from the system's network
// information: a "check" call and a stream of reports on every change.
void registerConnectivity(engine::Registrar *registrar);

// The kinds a network-information backend reports; none when its reachability is unknown.
std::optional<QStringList> connectionKinds(QNetworkInformation::Reachability reachability,
                                           QNetworkInformation::TransportMedium medium);

// What is known of one network interface without a backend.
struct InterfaceFacts {
    QNetworkInterface::InterfaceFlags flags;
    qsizetype addressCount = 0;
};

// Without a backend: "other" when an interface other than loopback is up, running and has an address, else "none".
QStringList connectionKindsFromInterfaces(const QList<InterfaceFacts> &interfaces);

}  // namespace host
