#pragma once

#include "core/bloc/cubit.h"
#include "features/ad_manager/data/ad_link_model.h"
#include "features/ad_manager/data/ad_repository.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// The advertisement links of this process: the stored ones from creation on, replaced by the fetched ones.
class AdCubit : public Cubit<QList<AdLinkModel>> {
public:
    // Starts with the stored links.
    explicit AdCubit(std::shared_ptr<AdRepository> repository, QObject *parent = nullptr);

    // The url of every enabled link, lowest priority number first; equal priorities keep their list order.
    QStringList getActiveAdUrls() const;

    // Fetches the links; a non-empty result becomes the state, an empty one leaves it as it was.
    HolderTask<> fetchAds();

private:
    std::shared_ptr<AdRepository> m_repository;
};
