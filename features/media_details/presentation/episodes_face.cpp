/*
 * Forwards the episode chooser's requests to the title page's face and re-emits that face's
 * stateChanged, so the chooser's state properties follow the page.
 */
#include "features/media_details/presentation/episodes_face.h"

EpisodesFace::EpisodesFace(MediaDetailsFace *details, qint64 seriesId, int seasonNumber, QString title,
                           bool offersDownload, QObject *parent)
    : QObject(parent),
      m_details(details),
      m_seriesId(seriesId),
      m_seasonNumber(seasonNumber),
      m_title(std::move(title)),
      m_offersDownload(offersDownload) {
    // With no face nothing is connected, and the getters fall back to their defaults.
    if (details) connect(details, &StateFace::stateChanged, this, &EpisodesFace::stateChanged);
}

void EpisodesFace::start() {
    if (m_details) m_details->selectSeason(m_seriesId, m_seasonNumber);
}

void EpisodesFace::selectSeason(int number) {
    // m_details is a QPointer, so a page destroyed meanwhile makes these calls do nothing.
    if (!m_details || number == m_details->selectedSeason()) return;
    m_details->selectSeason(m_seriesId, number);
}

void EpisodesFace::choose(int season, int episode) {
    // closeRequested goes out before episodeChosen, so the chooser starts closing before the
    // choice is acted on.
    Q_EMIT closeRequested();
    Q_EMIT episodeChosen(season, episode);
}

void EpisodesFace::requestDownload(int season, int episode) {
    if (m_offersDownload) Q_EMIT downloadRequested(season, episode);
}
