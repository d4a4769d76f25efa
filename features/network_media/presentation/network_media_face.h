/*
 * The QML face of one network listing, built only by the route with the bloc, network name and
 * title. It overrides the three listing actions and exposes the bloc through its holder binding.
 */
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
    using Key = QString;
    NetworkMediaFace(std::shared_ptr<NetworkMediaBloc> bloc, QString networkName, QString title,
                     QObject *parent = nullptr);

    void fetchInitial() override;
    void changeType(const QString &mediaType) override;
    void loadMore() override;

    NetworkMediaBloc &bloc() const { return m_bloc.holder(); }

private:
    HolderBinding<NetworkMediaBloc> m_bloc;
    QString m_networkName;
    QString m_title;
};
