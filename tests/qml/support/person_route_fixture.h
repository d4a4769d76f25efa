#pragma once

#include "core/router/layout_chooser.h"
#include "core/router/route_holders.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqml.h>

// Gives /person/:id a state holder over a scripted repository, so QML tests open the real person page through
// AppRouter.open(). The repository answers `answer` (the service's JSON text; empty: no person) and records
// each requested id; while `holding`, answers wait for release(). `television` is what new layout choosers
// are told. The route's previous factory and the television query come back when the fixture goes.
class PersonRouteFixture : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString answer MEMBER m_answer)
    Q_PROPERTY(bool holding MEMBER m_holding)
    Q_PROPERTY(bool television MEMBER m_television)
    Q_PROPERTY(QVariantList requests READ requests NOTIFY requestsChanged)
    // The build's folder for screenshots (made when read).
    Q_PROPERTY(QString artifactsDir READ artifactsDir CONSTANT)

public:
    explicit PersonRouteFixture(QObject *parent = nullptr);
    ~PersonRouteFixture() override;

    QVariantList requests() const { return m_requests; }
    static QString artifactsDir();

    Q_INVOKABLE void install();
    // Lets the answers that wait go.
    Q_INVOKABLE void release();

    // Used by the scripted repository.
    void record(qint64 personId);
    bool holding() const { return m_holding; }
    QString answer() const { return m_answer; }

signals:
    void requestsChanged();
    void released();

private:
    QString m_answer;
    bool m_holding = false;
    bool m_television = false;
    QVariantList m_requests;
    RouteHolderFactory m_saved;
    bool m_installed = false;
    LayoutChooser::TelevisionQuery m_savedQuery;
};
