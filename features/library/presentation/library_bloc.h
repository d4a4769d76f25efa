#pragma once

#include "core/bloc/bloc.h"
#include "features/library/data/library_repository.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <variant>

struct LibraryLoadRequested {};
struct LibraryItemRemoved {
    qint64 mediaId = 0;
};
struct LibraryProgressUpdated {
    MediaListModel media;
};
struct LibraryProgressTick {
    qint64 mediaId = 0;
    double progress = 0.0;
    qint64 positionMs = 0;
    std::optional<qint64> seasonNumber;
    std::optional<qint64> episodeNumber;
};
struct LibraryHistoryCleared {};

using LibraryEvent = std::variant<LibraryLoadRequested, LibraryItemRemoved, LibraryProgressUpdated,
                                  LibraryProgressTick, LibraryHistoryCleared>;

struct LibraryInitial {};
struct LibraryLoading {};
struct LibraryLoaded {
    QList<MediaListModel> history;  // latest last watched first
};
struct LibraryError {
    QString message;
};
using LibraryState = std::variant<LibraryInitial, LibraryLoading, LibraryLoaded, LibraryError>;

// The application-wide holder of the watch history. Every event but the progress tick ends by reading the
// history again and emitting it; ticks move the stored record on and emit nothing.
class LibraryBloc : public Bloc<LibraryEvent, LibraryState> {
public:
    explicit LibraryBloc(std::shared_ptr<LibraryRepository> repository, QObject *parent = nullptr);

private:
    Handler _onLoadRequested(LibraryLoadRequested event);
    Handler _onItemRemoved(LibraryItemRemoved event);
    Handler _onProgressUpdated(LibraryProgressUpdated event);
    Handler _onProgressTick(LibraryProgressTick event);
    Handler _onHistoryCleared(LibraryHistoryCleared event);
    Handler _reload(const char *failureText);

    std::shared_ptr<LibraryRepository> _libraryRepository;
};
