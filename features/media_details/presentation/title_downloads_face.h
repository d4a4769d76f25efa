#pragma once

#include "core/bloc/keyed_list_model.h"
#include "features/media_details/presentation/download_rules.h"
#include "features/media_details/presentation/media_details_face.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqml.h>


class DownloadsFace;

// One title's running downloads as the title page shows them (download button, progress sheet): the rows of the
// application-wide downloads whose key begins with the title id and "_", in the holder's order, their average
// progress, and a signal when a downloads state arrives without any of them.
class TitleDownloadsFace : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // A number QML knows (ids stay far below 2^53).
    Q_PROPERTY(double titleId READ titleId WRITE setTitleId NOTIFY titleIdChanged)
    Q_PROPERTY(bool downloading READ downloading NOTIFY rowsChanged)
    Q_PROPERTY(double averageProgress READ averageProgress NOTIFY rowsChanged)
    // Rows {key, title, progress, percent, completedText}.
    Q_PROPERTY(KeyedListModel *rows READ rows CONSTANT)

public:
    explicit TitleDownloadsFace(QObject *parent = nullptr);
    ~TitleDownloadsFace() override;

    qint64 titleId() const { return m_titleId; }
    void setTitleId(qint64 id);
    bool downloading() const { return m_rows.count() > 0; }
    double averageProgress() const { return m_average; }
    KeyedListModel *rows() { return &m_rows; }

    // Whether a download key is running now (any title).
    Q_INVOKABLE bool isRunning(const QString &key) const;
    // Sends DownloadCancelled with the key to the application-wide downloads holder.
    Q_INVOKABLE void cancel(const QString &key);
    // What a tap on the page's download button does: {kind: "progress" | "sources" | "episodes" | "nothing" |
    // "loading", season} (season only for "episodes").
    Q_INVOKABLE EpisodeAction buttonTap(MediaDetailsFace *details) const;

    // A new state of the downloads holder: `loaded` when it is DownloadsLoaded, with its running downloads.
    void apply(bool loaded, const QList<media_details_downloads::RunningRow> &running, bool announce = true);

signals:
    void titleIdChanged();
    void rowsChanged();
    // A loaded downloads state holds no download of the title.
    void titleCleared();

private:
    void refresh();

    qint64 m_titleId = 0;
    QList<media_details_downloads::RunningRow> m_running;
    double m_average = 0;
    KeyedListModel m_rows;
    void follow();

    DownloadsFace *m_downloads = nullptr;
};
