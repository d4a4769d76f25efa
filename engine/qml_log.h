#pragma once

#include <QLoggingCategory>

class QQmlEngine;

namespace engine {

// The category of the QML engine's warnings and errors: on at warning level unless the logging rules say
// otherwise.
Q_DECLARE_LOGGING_CATEGORY(lcQml)

// Sends the engine's warnings (broken bindings, missing types, image providers that do not exist, script errors)
// to lcQml as warnings instead of standard error.
void routeQmlWarningsToLog(QQmlEngine *engine);

}  // namespace engine
