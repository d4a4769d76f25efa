#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The four tabs of the shell, in branch order; the bar, the rail and the television header all read this table.
class ShellTabs : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Each entry: { label, route, icon } where icon is a ligature of the "Material Icons" font.
    Q_PROPERTY(QVariantList tabs READ tabs CONSTANT)

public:
    explicit ShellTabs(QObject *parent = nullptr);
    static QVariantList tabs();
};
