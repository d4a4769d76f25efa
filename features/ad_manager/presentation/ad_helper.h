#pragma once

#include "core/di/view_context.h"

#include <QCoroTask>

#include <optional>

// The advertisement gate, awaited before a chosen stream plays, before a download is requested and before the
// next episode plays.
class AdHelper {
public:
    // Absent when the context's view is gone; with "show_ads" on, LinuxAdViewer::show()'s answer (once the page
    // has been handed to the ad window); otherwise true at once.
    static QCoro::Task<std::optional<bool>> show(ViewContext context);
};
