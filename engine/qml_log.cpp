/*
 * Sends a QML engine's warnings to the lcQml category rather than standard error, once per engine.
 */
#include "qml_log.h"

#include <QQmlEngine>
#include <QQmlError>

namespace engine {

Q_LOGGING_CATEGORY(lcQml, "zentaphor.qml", QtWarningMsg)

void routeQmlWarningsToLog(QQmlEngine *engine) {
    // The dynamic property marks a routed engine, so repeat calls add no second connection.
    if (!engine || engine->property("zentaphorQmlLog").toBool()) return;
    engine->setProperty("zentaphorQmlLog", true);
    engine->setOutputWarningsToStandardError(false);
    QObject::connect(engine, &QQmlEngine::warnings, engine, [](const QList<QQmlError> &warnings) {
        for (const QQmlError &warning : warnings) qCWarning(lcQml).noquote() << warning.toString();
    });
}

}  // namespace engine
