#include "features/network_media/presentation/network_media_face.h"

NetworkMediaFace::NetworkMediaFace(std::shared_ptr<NetworkMediaBloc> bloc, QString networkName, QString title,
                                   QObject *parent)
    : MediaListingFace(parent),
      bloc_(this, std::move(bloc),
            [this](const NetworkMediaState &state) { apply(NetworkMediaBloc::viewOf(state)); }),
      m_networkName(std::move(networkName)),
      m_title(std::move(title)) {
    apply(NetworkMediaBloc::viewOf(bloc_.state()));
}

void NetworkMediaFace::fetchInitial() { bloc_.holder().add(NetworkMediaFetchInitial{m_networkName, m_title}); }

void NetworkMediaFace::changeType(const QString &mediaType) {
    bloc_.holder().add(NetworkMediaTypeChanged{mediaType});
}

void NetworkMediaFace::loadMore() { bloc_.holder().add(NetworkMediaLoadMore{}); }
