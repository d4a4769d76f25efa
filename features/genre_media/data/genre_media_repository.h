#pragma once

#include "core/models/media_list_model.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>

class ApiClient;

// Fetches the pages of one movie-database genre.
class GenreMediaRepository {
public:
    explicit GenreMediaRepository(std::shared_ptr<ApiClient> client);
    virtual ~GenreMediaRepository();
    // The web-service client this holds (shared or its own, as the registry made it).
    const std::shared_ptr<ApiClient> &client() const { return m_client; }

    // One page (from 1) of the genre as "movie" or "tv" (for series the Action and Science Fiction ids ask their
    // series counterparts), from the network. Never raises: every failure answers no items.
    virtual QCoro::Task<QList<MediaListModel>> fetchMediaByGenre(qint64 genreId, int page, QString mediaType);

private:
    std::shared_ptr<ApiClient> m_client;
};
