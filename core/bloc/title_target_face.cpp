/*
 * Setters for the chooser's target. Each one stores the title, season or episode, emits
 * itemChanged, and then calls the targetChanged hook, so a subclass reacts after listeners have
 * seen the change. Unlike setView, they emit even when the value is unchanged.
 */
#include "core/bloc/title_target_face.h"

#include "core/models/variant_values.h"

using variant_values::variantOf;
using variant_values::wholeNumber;

void TitleTargetFace::setItem(const MediaListModel &item) {
    m_item = item;
    Q_EMIT itemChanged();
    targetChanged();
}

QVariant TitleTargetFace::seasonNumber() const { return variantOf(m_season); }

void TitleTargetFace::setSeasonNumber(const QVariant &value) {
    m_season = wholeNumber(value);
    Q_EMIT itemChanged();
    targetChanged();
}

QVariant TitleTargetFace::episodeNumber() const { return variantOf(m_episode); }

void TitleTargetFace::setEpisodeNumber(const QVariant &value) {
    m_episode = wholeNumber(value);
    Q_EMIT itemChanged();
    targetChanged();
}

void TitleTargetFace::setView(QObject *view) {
    if (view == m_view) return;
    m_view = view;
    Q_EMIT viewChanged();
}
