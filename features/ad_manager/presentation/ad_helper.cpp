/*
 * Gates an action on the "show_ads" feature flag, which is off by default, and defers to
 * LinuxAdViewer only when the flag is on.
 */
#include "features/ad_manager/presentation/ad_helper.h"

#include "features/ad_manager/presentation/linux_ad_viewer.h"
#include "features/feature_flag/presentation/feature_flag_extension.h"

namespace {

bool adsEnabled(const ViewContext &context) {
    return isFeatureEnabled(context, QStringLiteral("show_ads"), false);
}

}  // namespace

QCoro::Task<std::optional<bool>> AdHelper::show(ViewContext context) {
    if (!context.mounted()) co_return std::nullopt;
    if (!adsEnabled(context)) co_return std::optional<bool>(true);
    const bool shown = co_await LinuxAdViewer::show();
    co_return std::optional<bool>(shown);
}
