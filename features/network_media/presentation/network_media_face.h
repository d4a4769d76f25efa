#pragma once

#include "core/listing/media_listing_face.h"
#include "features/network_media/presentation/network_media_bloc.h"

#include <QtQml/qqml.h>

#include <memory>

// How QML sees the NetworkMediaBloc of one /network/:id page.
class NetworkMediaFace : public MediaListingFace {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the network route")

public:
    explicit NetworkMediaFace(std::shared_ptr<NetworkMediaBloc> bloc, QObject *parent = nullptr);

    // On start, pull-to-refresh and Retry.
    Q_INVOKABLE void fetchInitial(const QString &networkName, const QString &title);
    void changeType(const QString &mediaType) override;
    void loadMore() override;

    NetworkMediaBloc &bloc() const { return bloc_.holder(); }

private:
    HolderBinding<NetworkMediaBloc> bloc_;
};
