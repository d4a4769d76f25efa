#include "features/genre_media/presentation/genre_media_face.h"

GenreMediaFace::GenreMediaFace(std::shared_ptr<GenreMediaBloc> bloc, QObject *parent)
    : MediaListingFace(parent),
      bloc_(this, std::move(bloc), [this](const GenreMediaState &state) { apply(GenreMediaBloc::viewOf(state)); }) {
    apply(GenreMediaBloc::viewOf(bloc_.state()));
}

void GenreMediaFace::fetchInitial(qint64 genreId, const QString &title) {
    bloc_.holder().add(GenreMediaFetchInitial{genreId, title});
}

void GenreMediaFace::changeType(const QString &mediaType) { bloc_.holder().add(GenreMediaTypeChanged{mediaType}); }

void GenreMediaFace::loadMore() { bloc_.holder().add(GenreMediaLoadMore{}); }
