#include "features/feature_flag/presentation/feature_flag_bloc.h"

namespace {

FeatureFlagState loadedFrom(const QList<FeatureFlagModel> &flags) {
    return FeatureFlagLoaded{FeatureFlagBloc::toMap(flags)};
}

FeatureFlagState loading() { return FeatureFlagLoading{}; }

}  // namespace

FeatureFlagBloc::FeatureFlagBloc(std::shared_ptr<FeatureFlagRepository> repository, QObject *parent)
    : Bloc(FeatureFlagInitial{}, parent), _repository(std::move(repository)) {
    on<FetchFeatureFlagsEvent>(&FeatureFlagBloc::_onFetchFeatureFlags);
}

QMap<QString, bool> FeatureFlagBloc::toMap(const QList<FeatureFlagModel> &flags) {
    QMap<QString, bool> map;
    for (const FeatureFlagModel &flag : flags) map.insert(flag.key, flag.enabled);
    return map;
}

Handler FeatureFlagBloc::_onFetchFeatureFlags(FetchFeatureFlagsEvent) {
    const QList<FeatureFlagModel> stored = _repository->getLocalCachedFlags();
    emit(stored.isEmpty() ? loading() : loadedFrom(stored));
    const QList<FeatureFlagModel> fetched = co_await _repository->fetchFeatureFlags();
    emit(loadedFrom(fetched));
}
