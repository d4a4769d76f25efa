/*
 * Bloc for the update check: its constructor registers one handler, which emits Checking, awaits
 * the service's checkForUpdate and then emits UpdateAvailable or UpToDate from the answer.
 */
#include "features/version_manager/presentation/version_bloc.h"

namespace {

// Built outside the coroutine: g++ 12 rejects braced initialisers inside coroutine bodies.
VersionState checking() { return VersionChecking{}; }
// A present model becomes UpdateAvailable holding a copy of it; an empty optional, which the
// service also answers after any failure, becomes UpToDate.
VersionState outcome(const std::optional<AppVersionModel> &update) {
    if (update) return VersionUpdateAvailable{*update};
    return VersionUpToDate{};
}

}  // namespace

VersionBloc::VersionBloc(std::shared_ptr<VersionManagerService> service, QObject *parent)
    : Bloc(VersionInitial{}, parent), m_service(std::move(service)) {
    on<CheckForUpdatesEvent>(&VersionBloc::_onCheckForUpdates);
}

Handler VersionBloc::_onCheckForUpdates(CheckForUpdatesEvent) {
    emit(checking());
    const std::optional<AppVersionModel> update = co_await m_service->checkForUpdate();
    emit(outcome(update));
}
