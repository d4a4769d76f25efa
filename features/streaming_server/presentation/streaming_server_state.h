#pragma once

#include "features/streaming_server/data/streaming_server.h"

#include <QList>
#include <QString>

#include <optional>

// The web players of this run.
struct StreamingServerState {
    QList<StreamingServer> servers;
    bool isLoading = false;
    std::optional<QString> error;  // why the last fetch brought no list

    // Takes the loading flag; replaces the error every time (none when not given) and the list only when given.
    StreamingServerState copyWith(bool loading, std::optional<QList<StreamingServer>> newServers = std::nullopt,
                                  std::optional<QString> newError = std::nullopt) const {
        return StreamingServerState{newServers ? *newServers : servers, loading, std::move(newError)};
    }
};

struct FetchStreamingServers {};
