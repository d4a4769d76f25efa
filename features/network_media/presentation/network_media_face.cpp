#include "features/network_media/presentation/network_media_face.h"

NetworkMediaFace::NetworkMediaFace(std::shared_ptr<NetworkMediaBloc> bloc, QObject *parent)
    : MediaListingFace(parent),
      bloc_(this, std::move(bloc),
            [this](const NetworkMediaState &state) { apply(NetworkMediaBloc::viewOf(state)); }) {
    apply(NetworkMediaBloc::viewOf(bloc_.state()));
}

void NetworkMediaFace::fetchInitial(const QString &networkName, const QString &title) {
    bloc_.holder().add(NetworkMediaFetchInitial{networkName, title});
}

void NetworkMediaFace::changeType(const QString &mediaType) {
    bloc_.holder().add(NetworkMediaTypeChanged{mediaType});
}

void NetworkMediaFace::loadMore() { bloc_.holder().add(NetworkMediaLoadMore{}); }
