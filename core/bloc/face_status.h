#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

#include <variant>

// The load status every face shows for a holder state of the usual four kinds (initial, loading, loaded,
// error, in that order in the variant). QML compares with LoadStatus.Loaded and so on.
namespace LoadStatus {
Q_NAMESPACE
QML_ELEMENT

enum Status { Initial, Loading, Loaded, Error };
Q_ENUM_NS(Status)

}  // namespace LoadStatus

namespace FaceStatus {

inline LoadStatus::Status of(std::size_t stateIndex) {
    switch (stateIndex) {
    case 0: return LoadStatus::Initial;
    case 1: return LoadStatus::Loading;
    case 2: return LoadStatus::Loaded;
    default: return LoadStatus::Error;
    }
}

// The status as text, for logs and messages.
inline QString text(std::size_t stateIndex) {
    switch (of(stateIndex)) {
    case LoadStatus::Initial: return QStringLiteral("initial");
    case LoadStatus::Loading: return QStringLiteral("loading");
    case LoadStatus::Loaded: return QStringLiteral("loaded");
    case LoadStatus::Error: break;
    }
    return QStringLiteral("error");
}

template<typename Error, typename State>
QString errorMessage(const State &state) {
    const auto *error = std::get_if<Error>(&state);
    return error ? error->message : QString();
}

}  // namespace FaceStatus
