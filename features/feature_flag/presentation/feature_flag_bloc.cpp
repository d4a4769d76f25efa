/*
 * Turns the repository's flag list into bloc states. A fetch event first shows what is stored, or
 * Loading when the stored list is empty. It then shows what fetchFeatureFlags returns, which is
 * already the stored list again when the request fails.
 */
#include "features/feature_flag/presentation/feature_flag_bloc.h"

namespace {

FeatureFlagState loadedFrom(const QList<FeatureFlagModel> &flags) {
    return FeatureFlagLoaded{FeatureFlagBloc::toMap(flags)};
}

FeatureFlagState loading() { return FeatureFlagLoading{}; }

}  // namespace

FeatureFlagBloc::FeatureFlagBloc(std::shared_ptr<FeatureFlagRepository> repository, QObject *parent)
    : Bloc(FeatureFlagInitial{}, parent), m_repository(std::move(repository)) {
    on<FetchFeatureFlagsEvent>(&FeatureFlagBloc::_onFetchFeatureFlags);
}

QMap<QString, bool> FeatureFlagBloc::toMap(const QList<FeatureFlagModel> &flags) {
    QMap<QString, bool> map;
    // QMap::insert overwrites, so for a key listed twice the later entry's value is kept.
    for (const FeatureFlagModel &flag : flags) map.insert(flag.key, flag.enabled);
    return map;
}

Handler FeatureFlagBloc::_onFetchFeatureFlags(FetchFeatureFlagsEvent) {
    const QList<FeatureFlagModel> stored = m_repository->getLocalCachedFlags();
    emit(stored.isEmpty() ? loading() : loadedFrom(stored));
    const QList<FeatureFlagModel> fetched = co_await m_repository->fetchFeatureFlags();
    // Emitted even when the fetched map equals the stored one.
    emit(loadedFrom(fetched));
}
