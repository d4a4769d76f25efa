#pragma once

#include <QString>

#include <variant>

// The status text a face shows for a holder state of the usual four kinds (initial, loading, loaded, error, in
// that order in the variant), and the message of its error state.
namespace FaceStatus {

inline QString text(std::size_t stateIndex) {
    switch (stateIndex) {
    case 0: return QStringLiteral("initial");
    case 1: return QStringLiteral("loading");
    case 2: return QStringLiteral("loaded");
    default: return QStringLiteral("error");
    }
}

template<typename Error, typename State>
QString errorMessage(const State &state) {
    const auto *error = std::get_if<Error>(&state);
    return error ? error->message : QString();
}

}  // namespace FaceStatus
