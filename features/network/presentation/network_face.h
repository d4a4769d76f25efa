#pragma once

#include "core/bloc/holder_face.h"
#include "features/network/presentation/network_bloc.h"

#include <QtQml/qqml.h>

#include <memory>
#include <optional>

// How QML sees the application-wide NetworkBloc (read from the root view's providers when made); online when
// nothing provides one.
class NetworkFace : public StateFace {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool offline READ offline NOTIFY stateChanged)

public:
    explicit NetworkFace(QObject *parent = nullptr);
    explicit NetworkFace(std::shared_ptr<NetworkBloc> bloc, QObject *parent = nullptr);

    bool offline() const { return m_bloc && isOffline(m_bloc->state()); }

private:
    std::optional<HolderBinding<NetworkBloc>> m_bloc;
};
