#pragma once

#include "core/bloc/keyed_list_model.h"
#include "features/media_details/presentation/media_details_face.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqml.h>

// The episode chooser of a series (EpisodesBottomSheet, EpisodesDialog): its title, the series' seasons and the
// selected season's episodes as the title page's face holds them, and the choices. Its opener
// (TitleSheetOpener::openEpisodes) makes it with the series, the season to open on and whether episodes offer a
// download, and hands it to the view it opens.
class EpisodesFace : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the episode chooser's opener")
    Q_PROPERTY(QString title READ title CONSTANT)
    // A number QML knows (ids stay far below 2^53).
    Q_PROPERTY(double seriesId READ seriesIdNumber CONSTANT)
    // The season asked for on opening.
    Q_PROPERTY(int seasonNumber READ seasonNumber CONSTANT)
    // Whether each episode carries a download button (never in the dialog).
    Q_PROPERTY(bool offersDownload READ offersDownload CONSTANT)
    // Rows {key, seasonNumber, name, posterUrl, episodeCount} of the page's face; null once it is gone.
    Q_PROPERTY(KeyedListModel *seasons READ seasons CONSTANT)
    // Rows {key, id, episodeNumber, seasonNumber, name, overview, stillUrl, durationText}; null once it is gone.
    Q_PROPERTY(KeyedListModel *episodes READ episodes CONSTANT)
    Q_PROPERTY(int selectedSeason READ selectedSeason NOTIFY stateChanged)
    Q_PROPERTY(bool isLoadingEpisodes READ isLoadingEpisodes NOTIFY stateChanged)
    // The series is loaded: the episode area is shown.
    Q_PROPERTY(bool showsEpisodes READ showsEpisodes NOTIFY stateChanged)

public:
    EpisodesFace(MediaDetailsFace *details, qint64 seriesId, int seasonNumber, QString title, bool offersDownload,
                 QObject *parent = nullptr);

    QString title() const { return m_title; }
    qint64 seriesId() const { return m_seriesId; }
    double seriesIdNumber() const { return double(m_seriesId); }
    int seasonNumber() const { return m_seasonNumber; }
    bool offersDownload() const { return m_offersDownload; }
    KeyedListModel *seasons() const { return m_details ? m_details->seasons() : nullptr; }
    KeyedListModel *episodes() const { return m_details ? m_details->episodes() : nullptr; }
    int selectedSeason() const { return m_details ? m_details->selectedSeason() : 1; }
    bool isLoadingEpisodes() const { return m_details && m_details->isLoadingEpisodes(); }
    bool showsEpisodes() const { return m_details && m_details->status() == MediaDetailsFace::SeriesLoaded; }

    // The opening: asks the page's holder for the opening season of the series.
    void start();

    // A season chip: asks for that season unless it is the selected one.
    Q_INVOKABLE void selectSeason(int number);
    // An episode: the chooser closes, then episodeChosen.
    Q_INVOKABLE void choose(int season, int episode);
    // An episode's download button: downloadRequested, when the chooser offers downloads.
    Q_INVOKABLE void requestDownload(int season, int episode);

signals:
    void stateChanged();
    void closeRequested();
    void episodeChosen(int season, int episode);
    void downloadRequested(int season, int episode);

private:
    QPointer<MediaDetailsFace> m_details;
    qint64 m_seriesId;
    int m_seasonNumber;
    QString m_title;
    bool m_offersDownload;
};
