#pragma once

#include "core/bloc/holder_face.h"
#include "features/version_manager/presentation/version_bloc.h"

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

#include <memory>

// How QML sees the update check. Made by the update wrapper, which owns it: it creates its own VersionBloc over
// its own VersionManagerService and ApiClient.
class VersionFace : public StateFace {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool checking READ checking NOTIFY stateChanged)
    Q_PROPERTY(bool updateAvailable READ updateAvailable NOTIFY stateChanged)
    // The published version's fields; empty or false unless an update is available.
    Q_PROPERTY(QString version READ version NOTIFY stateChanged)
    Q_PROPERTY(bool forceUpdate READ forceUpdate NOTIFY stateChanged)
    Q_PROPERTY(QString releaseNotes READ releaseNotes NOTIFY stateChanged)

public:
    explicit VersionFace(QObject *parent = nullptr);
    explicit VersionFace(std::shared_ptr<VersionBloc> bloc, QObject *parent = nullptr);

    bool checking() const;
    bool updateAvailable() const;
    QString version() const;
    bool forceUpdate() const;
    QString releaseNotes() const;

    Q_INVOKABLE void checkForUpdates();
    // Asks the URL opener to open the product's website with the desktop's handler.
    Q_INVOKABLE void openUpdatePage();

    VersionBloc &bloc() const { return m_bloc.holder(); }

private:
    const AppVersionModel *update() const;

    HolderBinding<VersionBloc> m_bloc;
};
