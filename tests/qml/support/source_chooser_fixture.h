#pragma once

#include "core/models/media_list_model.h"

#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqml.h>

#include <memory>

class ScriptedWebPlayerRepository;

// The source chooser's surroundings in the QML tests: the feature flags, the television answer, the
// web-player holder (a real StreamingServerBloc over a repository the test answers), an advertisement gate the
// test can hold, and the play-start events, history records and pushes the chooser makes.
class SourceChooserFixture : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap flags MEMBER m_flags)
    Q_PROPERTY(bool television MEMBER m_television)
    Q_PROPERTY(bool holdGate MEMBER m_holdGate)
    Q_PROPERTY(QVariant gateAnswer MEMBER m_gateAnswer)
    Q_PROPERTY(int gatesWaiting READ gatesWaiting NOTIFY changed)
    Q_PROPERTY(QVariantList playStarts MEMBER m_playStarts NOTIFY changed)
    Q_PROPERTY(QVariantList records MEMBER m_records NOTIFY changed)
    Q_PROPERTY(QVariantList pushes MEMBER m_pushes NOTIFY changed)
    Q_PROPERTY(QString artifactsDir READ artifactsDir CONSTANT)

public:
    explicit SourceChooserFixture(QObject *parent = nullptr);
    ~SourceChooserFixture() override;

    // Installs the hooks and the holder (its fetch starts and waits for answerWebPlayers).
    Q_INVOKABLE void install();
    Q_INVOKABLE void uninstall();
    // Ends the waiting fetch with these players ({_id, name, baseUrl, badge, query}).
    Q_INVOKABLE void answerWebPlayers(const QVariantList &players);
    // Lets every held gate go on.
    Q_INVOKABLE void releaseGates();
    Q_INVOKABLE static MediaListModel item(const QVariantMap &json);
    // ServerSelector.open as a caller makes it.
    Q_INVOKABLE void show(QObject *view, const MediaListModel &item, const QVariant &season, const QVariant &episode);

    int gatesWaiting() const { return m_gatesWaiting; }
    static QString artifactsDir();

signals:
    void changed();
    void gatesReleased();

private:
    QVariantMap m_flags;
    bool m_television = false;
    bool m_holdGate = false;
    QVariant m_gateAnswer;
    int m_gatesWaiting = 0;
    QVariantList m_playStarts;
    QVariantList m_records;
    QVariantList m_pushes;
    std::shared_ptr<ScriptedWebPlayerRepository> m_repository;
};
