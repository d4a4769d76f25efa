#pragma once

#include <QObject>
#include <QVariant>
#include <QtQml/qqml.h>

#include <utility>

// What a button of the title page leads to; QML compares with EpisodeActionKind.Episodes and so on.
namespace EpisodeActionKind {
Q_NAMESPACE
QML_ELEMENT

// The episodes chooser, the source chooser (play), the download progress sheet, the download source sheet,
// the "still loading" notice, or nothing.
enum Kind { Nothing, Episodes, Play, Progress, Sources, Loading };
Q_ENUM_NS(Kind)

}  // namespace EpisodeActionKind

// For QML: the action's kind, with season and episode as numbers, or undefined when the action has none.
class EpisodeAction {
    Q_GADGET
    QML_VALUE_TYPE(episodeAction)
    Q_PROPERTY(EpisodeActionKind::Kind kind READ kind CONSTANT)
    Q_PROPERTY(QVariant season READ season CONSTANT)
    Q_PROPERTY(QVariant episode READ episode CONSTANT)

public:
    EpisodeAction() = default;
    explicit EpisodeAction(EpisodeActionKind::Kind kind, QVariant season = {}, QVariant episode = {})
        : m_kind(kind), m_season(std::move(season)), m_episode(std::move(episode)) {}

    EpisodeActionKind::Kind kind() const { return m_kind; }
    QVariant season() const { return m_season; }
    QVariant episode() const { return m_episode; }

private:
    EpisodeActionKind::Kind m_kind = EpisodeActionKind::Nothing;
    QVariant m_season;
    QVariant m_episode;
};
