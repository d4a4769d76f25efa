#pragma once

#include "support/test_home.h"

#include "core/bloc/state_holder.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqml.h>

#include <memory>
#include <optional>

class DownloadsBloc;
class BackgroundDownloadManager;
namespace fakes {
class FakeServices;
}
namespace detailstest {
class RecordingDownloader;
}

// The application-wide DownloadsBloc for the title page's download views, provided as the root view provides
// it, over a private documents folder. install(): the holder's file transfers are recorded, not made, and the
// source sheet's flags, advertisement gate, permission and source list are scripted. installEndToEnd(): the
// real transfers from the loopback MovieBox fake into the private media folder, with the sheet's own defaults.
class TitleDownloadsFixture : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The running download keys, in the holder's order.
    Q_PROPERTY(QStringList keys READ keys NOTIFY changed)
    // The transfers handed on: {url, title, quality, extension, key}.
    Q_PROPERTY(QVariantList transfers READ transfers NOTIFY changed)
    // What the sheet did, in order: "ad", "permission", "request" (and what the test notes itself).
    Q_PROPERTY(QStringList log READ log NOTIFY changed)
    Q_PROPERTY(int fetches READ fetches NOTIFY changed)
    // What each fetch asked for: {id, mediaType, season, episode} (season and episode undefined for a film).
    Q_PROPERTY(QVariantList fetched READ fetched NOTIFY changed)
    Q_PROPERTY(int gatesWaiting READ gatesWaiting NOTIFY changed)
    Q_PROPERTY(QVariantMap flags MEMBER m_flags NOTIFY changed)
    Q_PROPERTY(bool holdGate MEMBER m_holdGate NOTIFY changed)
    Q_PROPERTY(bool holdSources MEMBER m_holdSources NOTIFY changed)
    Q_PROPERTY(QString mediaFolder READ mediaFolder CONSTANT)

public:
    explicit TitleDownloadsFixture(QObject *parent = nullptr);
    ~TitleDownloadsFixture() override;

    QStringList keys() const;
    QVariantList transfers() const;
    QStringList log() const { return m_log; }
    int fetches() const { return int(m_fetched.size()); }
    QVariantList fetched() const { return m_fetched; }
    int gatesWaiting() const { return m_gatesWaiting; }
    QString mediaFolder() const;

    Q_INVOKABLE void install();
    Q_INVOKABLE void installEndToEnd();
    // The sources every fetch answers with: maps of url, quality, format, provider.
    Q_INVOKABLE void setSources(const QVariantList &sources);
    Q_INVOKABLE void releaseSources();
    Q_INVOKABLE void releaseGates();
    Q_INVOKABLE void note(const QString &entry);
    // A download as the source sheet requests it (season and episode: numbers or undefined).
    Q_INVOKABLE void start(qint64 id, const QString &title, const QString &quality, const QVariant &season = {},
                           const QVariant &episode = {});
    Q_INVOKABLE void progress(const QString &key, double value);
    // The transfer of a key ended (cancelled or failed): the holder drops it.
    Q_INVOKABLE void end(const QString &key);
    // The progress of a running key; -1 when it is not running.
    Q_INVOKABLE double progressOf(const QString &key) const;
    // The files in the media folder.
    Q_INVOKABLE QStringList mediaFiles() const;

    void record(const QString &entry);
    void countFetch(qint64 id, const QString &mediaType, std::optional<int> season, std::optional<int> episode);
    bool holdsSources() const { return m_holdSources; }
    QList<QVariantMap> sources() const { return m_sources; }

signals:
    void changed();
    void sourcesReleased();
    void gatesReleased();

private:
    void provide(std::shared_ptr<DownloadsBloc> bloc);

    testsupport::TestHome m_home;
    std::unique_ptr<fakes::FakeServices> m_services;
    std::shared_ptr<detailstest::RecordingDownloader> m_downloader;
    std::shared_ptr<DownloadsBloc> m_bloc;
    Subscription m_subscription;
    QStringList m_log;
    QVariantMap m_flags;
    QList<QVariantMap> m_sources;
    bool m_holdGate = false;
    bool m_holdSources = false;
    QVariantList m_fetched;
    int m_gatesWaiting = 0;
};
