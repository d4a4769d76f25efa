/*
 * Forwards QML calls on one genre page to its GenreMediaBloc as events. Every first load carries
 * the id and title given at construction, and each bloc state is mirrored into the face.
 */
#include "features/genre_media/presentation/genre_media_face.h"

GenreMediaFace::GenreMediaFace(std::shared_ptr<GenreMediaBloc> bloc, qint64 genreId, QString title, QObject *parent)
    : MediaListingFace(parent),
      m_bloc(this, std::move(bloc), [this](const GenreMediaState &state) { apply(GenreMediaBloc::viewOf(state)); }),
      m_genreId(genreId),
      m_title(std::move(title)) {
    // Applies the state the bloc already holds, so the face is correct before any change arrives.
    apply(GenreMediaBloc::viewOf(m_bloc.state()));
}

void GenreMediaFace::fetchInitial() { m_bloc.holder().add(GenreMediaFetchInitial{m_genreId, m_title}); }

void GenreMediaFace::changeType(const QString &mediaType) { m_bloc.holder().add(GenreMediaTypeChanged{mediaType}); }

void GenreMediaFace::loadMore() { m_bloc.holder().add(GenreMediaLoadMore{}); }
