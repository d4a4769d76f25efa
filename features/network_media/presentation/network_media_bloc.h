/*
 * Defines the events, states and traits that plug a streaming-network listing into the generic
 * MediaListingBloc. NetworkMediaListing gives the template its types and the fields that hold the
 * network name. It also sets the media type a fresh load uses and says how one page is fetched
 * from the repository. The bloc adds nothing beyond its constructor, so all paging and switching
 * behaviour comes from the template.
 */
#pragma once

#include "core/listing/media_listing_bloc.h"
#include "features/network_media/data/network_media_repository.h"

#include <QString>

#include <memory>
#include <variant>

// Carries the title next to the name, so the face can resend both on every fetch.
struct NetworkMediaFetchInitial {
    QString networkName;
    QString title;
};
// The repository asks by network id for "tv" and by watch provider id for any other value.
struct NetworkMediaTypeChanged {
    QString mediaType;  // "movie" or "tv"
};
struct NetworkMediaLoadMore {};

using NetworkMediaEvent = std::variant<NetworkMediaFetchInitial, NetworkMediaTypeChanged, NetworkMediaLoadMore>;

struct NetworkMediaKey {
    QString networkName;
};

using NetworkMediaInitial = MediaListingInitial<NetworkMediaKey>;
using NetworkMediaLoading = MediaListingLoading<NetworkMediaKey>;
using NetworkMediaLoaded = MediaListingLoaded<NetworkMediaKey>;
using NetworkMediaError = MediaListingError<NetworkMediaKey>;
using NetworkMediaState = std::variant<NetworkMediaInitial, NetworkMediaLoading, NetworkMediaLoaded, NetworkMediaError>;

struct NetworkMediaListing {
    using Repository = NetworkMediaRepository;
    using Key = QString;
    using KeyField = NetworkMediaKey;
    using FetchInitial = NetworkMediaFetchInitial;
    using TypeChanged = NetworkMediaTypeChanged;
    using LoadMore = NetworkMediaLoadMore;
    using Event = NetworkMediaEvent;
    using State = NetworkMediaState;
    // Point at the networkName field in the state key and in the first-fetch event, which is where
    // the key of this listing lives.
    static constexpr auto keyField = &NetworkMediaKey::networkName;
    static constexpr auto eventKey = &NetworkMediaFetchInitial::networkName;

    // Every first load, refresh and retry lists series.
    static QString defaultMediaType() { return QStringLiteral("tv"); }
    // Name and type arrive by value and are moved on, since the repository also takes them by
    // value.
    static QCoro::Task<QList<MediaListModel>> fetch(Repository &repository, Key networkName, int page,
                                                    QString mediaType) {
        return repository.fetchMediaByNetwork(std::move(networkName), page, std::move(mediaType));
    }
};

// The state of one open streaming-network listing: first page, paging, the films/series switch.
class NetworkMediaBloc : public MediaListingBloc<NetworkMediaListing> {
public:
    explicit NetworkMediaBloc(std::shared_ptr<NetworkMediaRepository> repository, QObject *parent = nullptr)
        : MediaListingBloc(std::move(repository), parent) {}
};
