#pragma once

#include <QCoroTask>

// Fills the registry `sl` once at start-up: the lazy singletons, then the factories.
QCoro::Task<> initDependencies();
