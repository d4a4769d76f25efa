#include "features/genre_media/presentation/genre_media_face.h"

GenreMediaFace::GenreMediaFace(std::shared_ptr<GenreMediaBloc> bloc, qint64 genreId, QString title, QObject *parent)
    : MediaListingFace(parent),
      bloc_(this, std::move(bloc), [this](const GenreMediaState &state) { apply(GenreMediaBloc::viewOf(state)); }),
      m_genreId(genreId),
      m_title(std::move(title)) {
    apply(GenreMediaBloc::viewOf(bloc_.state()));
}

void GenreMediaFace::fetchInitial() { bloc_.holder().add(GenreMediaFetchInitial{m_genreId, m_title}); }

void GenreMediaFace::changeType(const QString &mediaType) { bloc_.holder().add(GenreMediaTypeChanged{mediaType}); }

void GenreMediaFace::loadMore() { bloc_.holder().add(GenreMediaLoadMore{}); }
