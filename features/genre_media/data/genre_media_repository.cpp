/*
 * Builds the discover address for one genre page, logs it and hands the request to the shared
 * listing fetch. An address that cannot be built gives an empty page rather than an error.
 */
#include "features/genre_media/data/genre_media_repository.h"

#include "core/api/api_client.h"
#include "core/constants/api_constants.h"
#include "core/listing/media_listing_page.h"

GenreMediaRepository::GenreMediaRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

GenreMediaRepository::~GenreMediaRepository() = default;

QCoro::Task<QList<MediaListModel>> GenreMediaRepository::fetchMediaByGenre(qint64 genreId, int page,
                                                                          QString mediaType) {
    // Built first so that the address failure and, when passed on, fetchListingPage's failures all
    // log the same text naming the genre.
    const QString errorLine = QStringLiteral("[GenreMediaRepository] Error fetching media for Genre ID: ") +
                              QString::number(genreId);
    QString address;
    try {
        address = ApiConstants::discoverByGenre(genreId, page, mediaType);
    } catch (...) {
        qCDebug(lcMediaListing).noquote() << errorLine;
        return noListingItems();
    }
    qCDebug(lcMediaListing).noquote() << QStringLiteral(
                                             "[GenreMediaRepository] Fetching Genre Media | Genre ID: %1 | Type: %2 | "
                                             "Page: %3 | URL: %4")
                                             .arg(QString::number(genreId), mediaType, QString::number(page), address);
    return fetchListingPage(m_client, address, mediaType, errorLine);
}
