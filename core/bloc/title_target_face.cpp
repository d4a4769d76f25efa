#include "core/bloc/title_target_face.h"

namespace {

std::optional<qint64> numberOf(const QVariant &value) {
    if (!value.isValid() || value.isNull()) return std::nullopt;
    bool ok = false;
    const qint64 n = value.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

QVariant variantOf(std::optional<qint64> n) { return n ? QVariant(*n) : QVariant(); }

}  // namespace

void TitleTargetFace::setItem(const MediaListModel &item) {
    m_item = item;
    Q_EMIT itemChanged();
    targetChanged();
}

QVariant TitleTargetFace::seasonNumber() const { return variantOf(m_season); }

void TitleTargetFace::setSeasonNumber(const QVariant &value) {
    m_season = numberOf(value);
    Q_EMIT itemChanged();
    targetChanged();
}

QVariant TitleTargetFace::episodeNumber() const { return variantOf(m_episode); }

void TitleTargetFace::setEpisodeNumber(const QVariant &value) {
    m_episode = numberOf(value);
    Q_EMIT itemChanged();
    targetChanged();
}

void TitleTargetFace::setView(QObject *view) {
    if (view == m_view) return;
    m_view = view;
    Q_EMIT viewChanged();
}
