#pragma once

#include "core/bloc/face_status.h"
#include "core/bloc/holder_face.h"
#include "core/bloc/keyed_list_model.h"
#include "features/live_sports/presentation/bloc/live_sports_bloc.h"

#include <QObject>
#include <QString>
#include <QTimeZone>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqml.h>

#include <memory>

// How QML sees the LiveSportsBloc of the /live-sports page: the state's events as rows (updated in place), the
// sections view and the sport filters.
class LiveSportsFace : public StateFace {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the live-sports route")
    Q_PROPERTY(LoadStatus::Status status READ status NOTIFY stateChanged)
    Q_PROPERTY(QString selectedSport READ selectedSport NOTIFY stateChanged)  // "" for all sports
    // Rows {key, id, sport, displayTitle, isLive, timeText, poster, leagueName, streamCount, streams, homeTeam,
    // awayTeam}, in the state's order; streams are rows {label, provider, quality, language, url, canOpen}, teams
    // {name, logo} or null.
    Q_PROPERTY(KeyedListModel *events READ events CONSTANT)
    // [{title, events: [rows as above]}], see buildSections().
    Q_PROPERTY(QVariantList sections READ sections NOTIFY stateChanged)
    // [{id, label, emoji}] of the ten filters.
    Q_PROPERTY(QVariantList categories READ categories CONSTANT)

public:
    explicit LiveSportsFace(std::shared_ptr<LiveSportsBloc> bloc, QObject *parent = nullptr);

    LoadStatus::Status status() const;
    QString selectedSport() const;
    KeyedListModel *events() { return &m_events; }
    QVariantList sections() const { return m_sections; }
    static QVariantList categories();

    // One event's row; `zone` places its start time.
    static QVariantMap rowOf(const LiveEventModel &event, const QTimeZone &zone = QTimeZone::systemTimeZone());

    Q_INVOKABLE void load();
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void selectSport(const QString &sport);

    LiveSportsBloc &bloc() const { return m_bloc.holder(); }

private:
    void apply(const LiveSportsState &state);

    KeyedListModel m_events;
    QVariantList m_sections;
    LiveSportsState m_shown;  // the state the rows show
    HolderBinding<LiveSportsBloc> m_bloc;
};
