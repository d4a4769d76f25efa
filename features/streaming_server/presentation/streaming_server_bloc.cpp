/*
 * Handles the fetch event: marks the state as loading, asks the repository, and emits either the
 * list or an error text with loading cleared.
 */
#include "features/streaming_server/presentation/streaming_server_bloc.h"

#include <exception>

StreamingServerBloc::StreamingServerBloc(std::shared_ptr<StreamingServerRepository> repository, QObject *parent)
    : Bloc(StreamingServerState{}, parent), m_repository(std::move(repository)) {
    // Registers the handler for FetchStreamingServers, the only event of this bloc.
    on<FetchStreamingServers>(&StreamingServerBloc::_onFetchServers);
}

Handler StreamingServerBloc::_onFetchServers(FetchStreamingServers) {
    // copyWith(true) also clears any previous error, while the previous list stays visible during
    // the fetch.
    emit(state().copyWith(true));
    QString failure;
    try {
        QList<StreamingServer> servers = co_await m_repository->fetchServers();
        // The repository answers failures with an empty list too, so both end up as kNoPlayers
        // here; the previous list is kept.
        if (servers.isEmpty())
            emit(state().copyWith(false, std::nullopt, kNoPlayers));
        else
            emit(state().copyWith(false, std::move(servers)));
        co_return;
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    // After an exception the previous list is kept, loading ends and the exception text becomes
    // the error.
    emit(state().copyWith(false, std::nullopt, failure));
}
