/*
 * Exposes one genre listing to QML as a MediaListingFace. The genre route builds it with the bloc,
 * id and title; QML cannot create one itself.
 */
#pragma once

#include "core/listing/media_listing_face.h"
#include "features/genre_media/presentation/genre_media_bloc.h"

#include <QtQml/qqml.h>

#include <memory>

// How QML sees the GenreMediaBloc of one /genre/:id page.
class GenreMediaFace : public MediaListingFace {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the genre route")

public:
    using Key = qint64;
    GenreMediaFace(std::shared_ptr<GenreMediaBloc> bloc, qint64 genreId, QString title, QObject *parent = nullptr);

    void fetchInitial() override;
    void changeType(const QString &mediaType) override;
    void loadMore() override;

    GenreMediaBloc &bloc() const { return m_bloc.holder(); }

private:
    // Declared before the id and title, so it is initialised first; its callback applies each new
    // bloc state.
    HolderBinding<GenreMediaBloc> m_bloc;
    qint64 m_genreId;
    QString m_title;
};
