/*
 * Binds QML to one NetworkMediaBloc. The holder binding applies the bloc's view on each new state,
 * the constructor applies the current one, and each action adds its event.
 */
#include "features/network_media/presentation/network_media_face.h"

NetworkMediaFace::NetworkMediaFace(std::shared_ptr<NetworkMediaBloc> bloc, QString networkName, QString title,
                                   QObject *parent)
    : MediaListingFace(parent),
      m_bloc(this, std::move(bloc),
            [this](const NetworkMediaState &state) { apply(NetworkMediaBloc::viewOf(state)); }),
      m_networkName(std::move(networkName)),
      m_title(std::move(title)) {
    apply(NetworkMediaBloc::viewOf(m_bloc.state()));
}

// Resends the stored name and title on each call, so a retry fetches the same network.
void NetworkMediaFace::fetchInitial() { m_bloc.holder().add(NetworkMediaFetchInitial{m_networkName, m_title}); }

void NetworkMediaFace::changeType(const QString &mediaType) {
    m_bloc.holder().add(NetworkMediaTypeChanged{mediaType});
}

void NetworkMediaFace::loadMore() { m_bloc.holder().add(NetworkMediaLoadMore{}); }
