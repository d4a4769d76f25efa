#pragma once

#include "core/bloc/bloc.h"
#include "core/bloc/face_status.h"
#include "core/bloc/operation_counter.h"
#include "core/listing/media_listing_state.h"
#include "core/models/media_list_model.h"

#include <QCoroTask>

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <variant>

// What a listing face shows of a listing state.
struct MediaListingView {
    LoadStatus::Status status = LoadStatus::Initial;
    QString title;
    QString mediaType;
    bool hasMore = false;
    bool isLoadingMore = false;
    QString errorMessage;
    QList<MediaListModel> items;
};

// The state holder of a paged catalogue listing, written once for its twins. `Config` provides:
//   Repository, Key, KeyField (holding the key as `Config::keyField`), the event types FetchInitial (with the
//   key as `Config::eventKey` and `title`), TypeChanged (`mediaType`) and LoadMore, the Event and State variants,
//   static QString defaultMediaType() (the type of every first load) and
//   static QCoro::Task<QList<MediaListModel>> fetch(Repository &, Key, int page, QString mediaType).
//
// Every first load (a new listing, a refresh, a retry) and every type switch starts a new listing generation;
// an answer that arrives for an older generation is dropped, so a late page never undoes the user's choice.
template<typename Config>
class MediaListingBloc : public Bloc<typename Config::Event, typename Config::State> {
public:
    using Repository = typename Config::Repository;
    using Key = typename Config::Key;
    using State = typename Config::State;
    using KeyField = typename Config::KeyField;
    using Initial = MediaListingInitial<KeyField>;
    using Loading = MediaListingLoading<KeyField>;
    using Loaded = MediaListingLoaded<KeyField>;
    using Error = MediaListingError<KeyField>;

    static MediaListingView viewOf(const State &state) {
        MediaListingView view;
        if (std::holds_alternative<Initial>(state)) {
            view.status = LoadStatus::Initial;
        } else if (std::holds_alternative<Loading>(state)) {
            view.status = LoadStatus::Loading;
        } else if (const Error *error = std::get_if<Error>(&state)) {
            view.status = LoadStatus::Error;
            view.errorMessage = error->message;
        } else if (const Loaded *loaded = std::get_if<Loaded>(&state)) {
            view.status = LoadStatus::Loaded;
            view.title = loaded->title;
            view.mediaType = loaded->mediaType;
            view.hasMore = loaded->hasMore;
            view.isLoadingMore = loaded->isLoadingMore;
            view.items = loaded->items;
        }
        return view;
    }

protected:
    using Base = Bloc<typename Config::Event, State>;

    explicit MediaListingBloc(std::shared_ptr<Repository> repository, QObject *parent = nullptr)
        : Base(State(Initial()), parent), m_repository(std::move(repository)) {
        this->template on<typename Config::FetchInitial>(&MediaListingBloc::onFetchInitial);
        this->template on<typename Config::TypeChanged>(&MediaListingBloc::onTypeChanged);
        this->template on<typename Config::LoadMore>(&MediaListingBloc::onLoadMore);
    }

private:
    using Page = std::optional<QList<MediaListModel>>;  // none: the fetch raised

    Handler onFetchInitial(typename Config::FetchInitial event) {
        const OperationCounter::Ticket listing = startListing();
        const Key key = event.*Config::eventKey;
        const QString mediaType = Config::defaultMediaType();
        this->emit(loadingState());
        const Page page = co_await fetchPage(key, 1, mediaType);
        if (!m_listings.isCurrent(listing)) co_return;
        if (page)
            this->emit(firstPageState(key, event.title, mediaType, *page));
        else
            this->emit(errorState(initialErrorText(event.title)));
    }

    Handler onTypeChanged(typename Config::TypeChanged event) {
        const Loaded *loaded = std::get_if<Loaded>(&this->state());
        if (!loaded || loaded->mediaType == event.mediaType) co_return;
        const Key key = (*loaded).*Config::keyField;
        const QString title = loaded->title;
        const OperationCounter::Ticket listing = startListing();
        this->emit(loadingState());
        const Page page = co_await fetchPage(key, 1, event.mediaType);
        if (!m_listings.isCurrent(listing)) co_return;
        if (page)
            this->emit(firstPageState(key, title, event.mediaType, *page));
        else
            this->emit(errorState(switchErrorText()));
    }

    Handler onLoadMore(typename Config::LoadMore) {
        const Loaded *loaded = std::get_if<Loaded>(&this->state());
        if (!loaded || !loaded->hasMore || loaded->isLoadingMore) co_return;
        const Loaded before = *loaded;
        const OperationCounter::Ticket listing = m_currentListing;
        this->emit(State(before.copyWith(true)));
        const int next = before.currentPage + 1;
        const Page page = co_await fetchPage(before.*Config::keyField, next, before.mediaType);
        if (!m_listings.isCurrent(listing)) co_return;
        if (page)
            this->emit(State(before.copyWith(false, before.items + *page, next, !page->isEmpty())));
        else
            this->emit(State(before.copyWith(false)));
    }

    QCoro::Task<Page> fetchPage(Key key, int page, QString mediaType) const {
        return fetchFrom(m_repository, std::move(key), page, std::move(mediaType));
    }

    // The page, or none when the fetch raised (the repositories answer failures with no items, so this is rare).
    // Holds its own reference to the repository, so it may outlive the holder.
    static QCoro::Task<Page> fetchFrom(std::shared_ptr<Repository> repository, Key key, int page,
                                       QString mediaType) {
        Page result;
        try {
            result = co_await Config::fetch(*repository, key, page, mediaType);
        } catch (...) {
            result.reset();
        }
        co_return result;
    }

    OperationCounter::Ticket startListing() {
        m_currentListing = m_listings.next();
        return m_currentListing;
    }

    static State loadingState() { return State(Loading()); }
    static State errorState(QString message) {
        Error error;
        error.message = std::move(message);
        return State(std::move(error));
    }
    static State firstPageState(const Key &key, const QString &title, const QString &mediaType,
                                const QList<MediaListModel> &items) {
        Loaded loaded;
        loaded.*Config::keyField = key;
        loaded.title = title;
        loaded.mediaType = mediaType;
        loaded.items = items;
        loaded.currentPage = 1;
        loaded.hasMore = !items.isEmpty();
        loaded.isLoadingMore = false;
        return State(std::move(loaded));
    }
    static QString initialErrorText(const QString &title) {
        return QStringLiteral("Failed to load ") + title + QStringLiteral(" titles.");
    }
    static QString switchErrorText() { return QStringLiteral("Failed to switch category."); }

    std::shared_ptr<Repository> m_repository;
    OperationCounter m_listings;
    OperationCounter::Ticket m_currentListing = 0;
};
