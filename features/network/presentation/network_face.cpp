#include "features/network/presentation/network_face.h"

#include "core/di/app_providers.h"

NetworkFace::NetworkFace(QObject *parent) : NetworkFace(AppProviders::read<NetworkBloc>(), parent) {}

NetworkFace::NetworkFace(std::shared_ptr<NetworkBloc> bloc, QObject *parent) : StateFace(parent) {
    // The root view owns the holder: the face only listens.
    if (bloc) m_bloc.emplace(this, std::move(bloc), std::function<void(const NetworkState &)>{}, false);
}
