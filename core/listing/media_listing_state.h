#pragma once

#include "core/models/media_list_model.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

// The states of a paged catalogue listing (one genre, one streaming network). `KeyField` is a struct holding the
// listing's key under its own name (`genreId`, `networkName`); it also tells the twins' state types apart.

template<typename KeyField>
struct MediaListingInitial {};

// Page 1 is being fetched.
template<typename KeyField>
struct MediaListingLoading {};

template<typename KeyField>
struct MediaListingError {
    QString message;
};

// Pages 1 to currentPage of one key and media type, appended in the service's order (an item that recurs on a
// later page is listed twice). hasMore: the last page fetched was not empty. isLoadingMore: a further page is
// being fetched.
template<typename KeyField>
struct MediaListingLoaded : KeyField {
    QString title;
    QString mediaType;
    QList<MediaListModel> items;
    int currentPage = 1;
    bool hasMore = false;
    bool isLoadingMore = false;

    // A copy with the given isLoadingMore and, where given, new items, page and hasMore; the key, title and media
    // type are always kept.
    MediaListingLoaded copyWith(bool isLoadingMore, std::optional<QList<MediaListModel>> items = std::nullopt,
                                std::optional<int> currentPage = std::nullopt,
                                std::optional<bool> hasMore = std::nullopt) const {
        MediaListingLoaded copy = *this;
        copy.isLoadingMore = isLoadingMore;
        if (items) copy.items = std::move(*items);
        if (currentPage) copy.currentPage = *currentPage;
        if (hasMore) copy.hasMore = *hasMore;
        return copy;
    }
};
