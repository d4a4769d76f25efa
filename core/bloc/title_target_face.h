#pragma once

#include "core/models/media_list_model.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqml.h>

#include <optional>

// The title a chooser acts on (with its season and episode for an episode) and the view it lives in: the
// properties the source and the download choosers share. Every setter that changes the title, season or
// episode emits itemChanged and then calls targetChanged.
class TitleTargetFace : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(MediaListModel item READ item WRITE setItem NOTIFY itemChanged)
    Q_PROPERTY(QVariant seasonNumber READ seasonNumber WRITE setSeasonNumber NOTIFY itemChanged)
    Q_PROPERTY(QVariant episodeNumber READ episodeNumber WRITE setEpisodeNumber NOTIFY itemChanged)
    // The chooser's view: once it is gone, work still waiting on its behalf does nothing more.
    Q_PROPERTY(QObject *view READ view WRITE setView NOTIFY viewChanged)

public:
    explicit TitleTargetFace(QObject *parent = nullptr) : QObject(parent) {}

    MediaListModel item() const { return m_item; }
    void setItem(const MediaListModel &item);
    // Undefined when absent; a value that is not a whole number counts as absent.
    QVariant seasonNumber() const;
    void setSeasonNumber(const QVariant &value);
    QVariant episodeNumber() const;
    void setEpisodeNumber(const QVariant &value);
    QObject *view() const { return m_view; }
    void setView(QObject *view);

signals:
    void itemChanged();
    void viewChanged();

protected:
    virtual void targetChanged() {}
    std::optional<int> season() const { return m_season ? std::optional<int>(int(*m_season)) : std::nullopt; }
    std::optional<int> episode() const { return m_episode ? std::optional<int>(int(*m_episode)) : std::nullopt; }

    MediaListModel m_item;
    std::optional<qint64> m_season;
    std::optional<qint64> m_episode;
    QPointer<QObject> m_view;
};
