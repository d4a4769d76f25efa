/*
 * Holds the ad links as the cubit's state. The state is seeded from the stored list at
 * construction and replaced by fetched lists; getActiveAdUrls derives its urls from whatever the
 * state holds.
 */
#include "features/ad_manager/presentation/ad_cubit.h"

#include <algorithm>

AdCubit::AdCubit(std::shared_ptr<AdRepository> repository, QObject *parent)
    : Cubit(QList<AdLinkModel>(), parent), m_repository(std::move(repository)) {
    const QList<AdLinkModel> stored = m_repository->getLocalCachedAds();
    // An empty stored list emits nothing, so the state stays the initial empty list.
    if (!stored.isEmpty()) emit(stored);
}

QStringList AdCubit::getActiveAdUrls() const {
    QList<AdLinkModel> active;
    for (const AdLinkModel &link : state())
        if (link.enabled) active.append(link);
    // The stable sort keeps list order among equal priorities: A=2, B=1, C=1 yields B, C, A.
    std::stable_sort(active.begin(), active.end(),
                     [](const AdLinkModel &a, const AdLinkModel &b) { return a.priority < b.priority; });
    QStringList urls;
    for (const AdLinkModel &link : active) urls.append(link.url);
    return urls;
}

HolderTask<> AdCubit::fetchAds() {
    QList<AdLinkModel> links = co_await m_repository->fetchAdLinks();
    if (!links.isEmpty()) emit(std::move(links));
}
