/*
 * Looks one flag up in the current FeatureFlagBloc state, for C++ views directly and for QML
 * through the FeatureFlags singleton.
 */
#include "features/feature_flag/presentation/feature_flag_extension.h"

#include "features/feature_flag/presentation/feature_flag_bloc.h"

bool FeatureFlagExtension::isFeatureEnabled(const ViewContext &context, const QString &key, bool defaultValue) {
    const std::shared_ptr<FeatureFlagBloc> bloc = context.read<FeatureFlagBloc>();
    if (!bloc) return defaultValue;
    const auto *loaded = std::get_if<FeatureFlagLoaded>(&bloc->state());
    if (!loaded) return defaultValue;
    // constFind tells an absent key apart from one stored as false and does not insert a missing
    // key.
    const auto it = loaded->features.constFind(key);
    return it == loaded->features.cend() ? defaultValue : it.value();
}

FeatureFlags *FeatureFlags::create(QQmlEngine *, QJSEngine *) { return new FeatureFlags(); }

bool FeatureFlags::isFeatureEnabled(const QString &key, bool defaultValue) const {
    return FeatureFlagExtension::isFeatureEnabled(ViewContext(), key, defaultValue);
}
