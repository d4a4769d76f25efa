#pragma once

#include "core/di/view_context.h"

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

class QJSEngine;
class QQmlEngine;

// Answers one feature-flag key for a view.
struct FeatureFlagExtension {
    // Reads the application-wide FeatureFlagBloc once, without subscribing: the loaded value of `key`, else
    // `defaultValue` (no bloc, flags not loaded yet, key not in the list).
    static bool isFeatureEnabled(const ViewContext &context, const QString &key, bool defaultValue = false);
};

inline bool isFeatureEnabled(const ViewContext &context, const QString &key, bool defaultValue = false) {
    return FeatureFlagExtension::isFeatureEnabled(context, key, defaultValue);
}

// The same question asked from QML: FeatureFlags.isFeatureEnabled("server_1_player", true).
class FeatureFlags : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    static FeatureFlags *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    Q_INVOKABLE bool isFeatureEnabled(const QString &key, bool defaultValue = false) const;
};
