#pragma once

#include "core/bloc/keyed_list_model.h"
#include "core/bloc/title_target_face.h"
#include "core/di/view_context.h"
#include "core/models/media_list_model.h"
#include "features/media_details/presentation/download_rules.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqml.h>

#include <QCoroTask>

#include <functional>
#include <optional>

class DownloadsFace;

// Asks the background download manager for the permission to show notifications when it is not granted yet,
// and waits for the answer; the download goes ahead whatever it is.
QCoro::Task<void> requestNotificationPermissionIfNeeded();

// What the download source sheet does outside itself; replaced in tests.
struct QualitySelectorHooks {
    std::function<bool(const QString &key, bool defaultValue)> featureEnabled;
    // The advertisement gate (AdHelper::show); its answer does not matter.
    std::function<QCoro::Task<std::optional<bool>>(ViewContext)> adGate;
    // The page's requestNotificationPermissionIfNeeded; its answer does not matter.
    std::function<QCoro::Task<void>()> requestPermission;
    // DownloadsBloc::fetchAvailableSources of the application-wide holder.
    std::function<QCoro::Task<QList<MovieBoxSource>>(qint64 id, QString mediaType, std::optional<int> season,
                                                     std::optional<int> episode)>
        fetchSources;

    static QualitySelectorHooks defaults();
    static const QualitySelectorHooks &current();
    // Tests: replace the hooks (unset members keep their defaults); resetForTesting() restores them.
    static void setForTesting(QualitySelectorHooks hooks);
    static void resetForTesting();
};

// The download source sheet of the mobile title page: the downloadable MovieBox sources of a film or an episode
// from the application-wide downloads holder, grouped by provider, and the row tap that requests a download.
// It keeps no download state: whether a row is running comes from the holder's running downloads. Its opener
// (TitleSheetOpener::openDownloadSources) makes it with the title, the episode and the sheet, and starts it.
class QualitySelectorFace : public TitleTargetFace {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the download source sheet's opener")
    // Whether the sheet is shown: a fetch or a row tap that finishes after it closed does nothing more.
    Q_PROPERTY(bool open READ open NOTIFY openChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY sourcesChanged)
    Q_PROPERTY(QStringList providers READ providers NOTIFY sourcesChanged)
    Q_PROPERTY(int selectedTabIndex READ selectedTabIndex WRITE setSelectedTabIndex NOTIFY sourcesChanged)
    // Rows of the selected provider {key, source, qualityLabel, formatLine, downloading}.
    Q_PROPERTY(KeyedListModel *rows READ rows CONSTANT)

public:
    explicit QualitySelectorFace(QObject *parent = nullptr);
    ~QualitySelectorFace() override;

    bool open() const { return m_open; }
    void setOpen(bool open);
    bool isLoading() const { return m_loading; }
    QStringList providers() const { return m_providers; }
    int selectedTabIndex() const { return m_selectedTab; }
    void setSelectedTabIndex(int index);
    KeyedListModel *rows() { return &m_rows; }

    // Starts a fetch of the sources (a new opening of the sheet): loading until it answers.
    void start();
    // The tap on a row of the selected provider.
    Q_INVOKABLE void choose(int row);

    // The download key of a source for this sheet's title, season and episode.
    QString keyOf(const MovieBoxSource &source) const;

signals:
    void openChanged();
    void sourcesChanged();
    // The tapped quality is already downloading: the sheet stays open.
    void alreadyDownloading();
    // The tap passed the advertisement gate: the sheet closes.
    void closeRequested();
    // The download was requested: the page shows its confirmation.
    void downloadStarted();

protected:
    // A new title, season or episode: the rows' running look is worked out again.
    void targetChanged() override { refreshRows(); }

private:
    QCoro::Task<void> fetch(int generation);
    QCoro::Task<void> request(MovieBoxSource source);
    void refreshRows();
    bool isRunning(const QString &key) const;
    // Adds DownloadMovieRequested to the application-wide downloads holder (the sheet may be gone by then).
    static void sendDownloadRequest(const MediaListModel &item, const QString &title, const MovieBoxSource &source,
                                    std::optional<int> season, std::optional<int> episode);

    bool m_open = false;
    bool m_loading = true;
    QList<MovieBoxSource> m_sources;
    QStringList m_providers;
    int m_selectedTab = 0;
    int m_generation = 0;
    KeyedListModel m_rows;
    void follow();

    DownloadsFace *m_downloads = nullptr;
};
