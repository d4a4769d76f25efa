/*
 * Plugs the genre listing into the generic MediaListingBloc. The events, the key and the four
 * states are declared here. GenreMediaListing tells the template which repository call fetches a
 * page, where the genre id sits in events and states, and which media type a fresh load uses.
 */
#pragma once

#include "core/listing/media_listing_bloc.h"
#include "features/genre_media/data/genre_media_repository.h"

#include <QString>

#include <memory>
#include <variant>

struct GenreMediaFetchInitial {
    qint64 genreId = 0;
    QString title;
};
struct GenreMediaTypeChanged {
    QString mediaType;  // "movie" or "tv"
};
struct GenreMediaLoadMore {};

using GenreMediaEvent = std::variant<GenreMediaFetchInitial, GenreMediaTypeChanged, GenreMediaLoadMore>;

// The key type the generic listing states are parameterised with; its one field holds the genre
// id.
struct GenreMediaKey {
    qint64 genreId = 0;
};

using GenreMediaInitial = MediaListingInitial<GenreMediaKey>;
using GenreMediaLoading = MediaListingLoading<GenreMediaKey>;
using GenreMediaLoaded = MediaListingLoaded<GenreMediaKey>;
using GenreMediaError = MediaListingError<GenreMediaKey>;
using GenreMediaState = std::variant<GenreMediaInitial, GenreMediaLoading, GenreMediaLoaded, GenreMediaError>;

struct GenreMediaListing {
    using Repository = GenreMediaRepository;
    using Key = qint64;
    using KeyField = GenreMediaKey;
    using FetchInitial = GenreMediaFetchInitial;
    using TypeChanged = GenreMediaTypeChanged;
    using LoadMore = GenreMediaLoadMore;
    using Event = GenreMediaEvent;
    using State = GenreMediaState;
    // Member pointers the template uses to read the genre id out of the key and out of a
    // first-load event. Both point at a qint64, matching Key.
    static constexpr auto keyField = &GenreMediaKey::genreId;
    static constexpr auto eventKey = &GenreMediaFetchInitial::genreId;

    // Every first load, refresh and retry lists films.
    static QString defaultMediaType() { return QStringLiteral("movie"); }
    static QCoro::Task<QList<MediaListModel>> fetch(Repository &repository, Key genreId, int page,
                                                    QString mediaType) {
        // Pages count from 1, and the media type is moved on unchanged.
        return repository.fetchMediaByGenre(genreId, page, std::move(mediaType));
    }
};

// The state of one open genre listing: first page, paging, the films/series switch.
class GenreMediaBloc : public MediaListingBloc<GenreMediaListing> {
public:
    explicit GenreMediaBloc(std::shared_ptr<GenreMediaRepository> repository, QObject *parent = nullptr)
        : MediaListingBloc(std::move(repository), parent) {}
};
