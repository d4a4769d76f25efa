#include "core/di/injection.h"

#include "core/di/service_locator.h"

QCoro::Task<> initDependencies() {
    co_return;
}
