#pragma once

#include <QString>
#include <QVariant>
#include <QtQml/qqml.h>

#include <utility>

// What a button of the title page leads to, for QML: `kind` names the action ("episodes", "play", "progress",
// "sources", "loading", "nothing"); season and episode are numbers, or undefined when the action has none.
class EpisodeAction {
    Q_GADGET
    QML_VALUE_TYPE(episodeAction)
    Q_PROPERTY(QString kind READ kind CONSTANT)
    Q_PROPERTY(QVariant season READ season CONSTANT)
    Q_PROPERTY(QVariant episode READ episode CONSTANT)

public:
    EpisodeAction() = default;
    explicit EpisodeAction(QString kind, QVariant season = {}, QVariant episode = {})
        : m_kind(std::move(kind)), m_season(std::move(season)), m_episode(std::move(episode)) {}

    QString kind() const { return m_kind; }
    QVariant season() const { return m_season; }
    QVariant episode() const { return m_episode; }

private:
    QString m_kind;
    QVariant m_season;
    QVariant m_episode;
};
