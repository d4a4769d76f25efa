/*
 * Maps a network name and media type to a discover address, logs the request and hands it to the
 * shared listing fetch. If building the address throws, the error line is logged and no items are
 * answered, without any request.
 */
#include "features/network_media/data/network_media_repository.h"

#include "core/api/api_client.h"
#include "core/constants/api_constants.h"
#include "core/listing/media_listing_page.h"

NetworkMediaRepository::NetworkMediaRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

NetworkMediaRepository::~NetworkMediaRepository() = default;

QCoro::Task<QList<MediaListModel>> NetworkMediaRepository::fetchMediaByNetwork(QString networkName, int page,
                                                                              QString mediaType) {
    const QString networkId = ApiConstants::networkIdFromTitle(networkName, mediaType);
    const QString errorLine =
        QStringLiteral("[NetworkMediaRepository] Error fetching media for Network ID: ") + networkId;
    QString address;
    try {
        address = ApiConstants::discoverByNetwork(networkId, page, mediaType);
    } catch (...) {
        qCDebug(lcMediaListing).noquote() << errorLine;
        return noListingItems();
    }
    qCDebug(lcMediaListing).noquote()
        << QStringLiteral("[NetworkMediaRepository] Fetching Network Media | Network ID: %1 | Type: %2 | Page: %3 | "
                          "URL: %4")
               .arg(networkId, mediaType, QString::number(page), address);
    // Not a coroutine: both paths return a task directly instead of awaiting one in this frame.
    return fetchListingPage(m_client, address, mediaType, errorLine);
}
