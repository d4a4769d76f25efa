#pragma once

#include "core/bloc/bloc.h"
#include "features/feature_flag/data/feature_flag_repository.h"
#include "features/feature_flag/presentation/feature_flag_state.h"

#include <QList>

#include <memory>
#include <variant>

struct FetchFeatureFlagsEvent {};

using FeatureFlagEvent = std::variant<FetchFeatureFlagsEvent>;

// The remote switches of this start: the stored ones at once when there are any, then the fetched ones.
class FeatureFlagBloc : public Bloc<FeatureFlagEvent, FeatureFlagState> {
public:
    explicit FeatureFlagBloc(std::shared_ptr<FeatureFlagRepository> repository, QObject *parent = nullptr);

    // Key to enabled in list order; a later flag with the same key replaces an earlier one.
    static QMap<QString, bool> toMap(const QList<FeatureFlagModel> &flags);

private:
    Handler _onFetchFeatureFlags(FetchFeatureFlagsEvent event);

    std::shared_ptr<FeatureFlagRepository> m_repository;
};
