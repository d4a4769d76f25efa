/*
 * Declares the bloc that holds the web-player list: its single event type, the text shown when a
 * fetch brings no players, and the repository it shares with whoever builds it.
 */
#pragma once

#include "core/bloc/bloc.h"
#include "features/streaming_server/data/streaming_server_repository.h"
#include "features/streaming_server/presentation/streaming_server_state.h"

#include <memory>
#include <variant>

using StreamingServerEvent = std::variant<FetchStreamingServers>;

// Holds the web-player list, fetched once per run by the root view.
class StreamingServerBloc : public Bloc<StreamingServerEvent, StreamingServerState> {
public:
    // The state's error when a fetch returns an empty list, which the repository also returns on
    // failure.
    static inline const QString kNoPlayers = QStringLiteral("No active web players found.");

    explicit StreamingServerBloc(std::shared_ptr<StreamingServerRepository> repository, QObject *parent = nullptr);

private:
    Handler _onFetchServers(FetchStreamingServers event);

    // Shared with the creator; the handler awaits it, so it must stay set for the bloc's lifetime.
    std::shared_ptr<StreamingServerRepository> m_repository;
};
