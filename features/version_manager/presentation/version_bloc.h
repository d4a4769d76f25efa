#pragma once

#include "core/bloc/bloc.h"
#include "features/version_manager/data/version_manager_service.h"
#include "features/version_manager/presentation/version_state.h"

#include <memory>

// Runs the update check: Checking, then UpdateAvailable with the newer version or UpToDate.
class VersionBloc : public Bloc<VersionEvent, VersionState> {
public:
    explicit VersionBloc(std::shared_ptr<VersionManagerService> service, QObject *parent = nullptr);

private:
    Handler _onCheckForUpdates(CheckForUpdatesEvent event);

    std::shared_ptr<VersionManagerService> m_service;
};
