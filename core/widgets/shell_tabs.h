#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The shell's tabs, in branch order, as the router's table names them on its branch roots; the bar, the rail and
// the television header all read this list.
class ShellTabs : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Each entry: { label, route, icon } where icon is a ligature of the "Material Icons" font.
    Q_PROPERTY(QVariantList tabs READ tabs NOTIFY tabsChanged)

public:
    explicit ShellTabs(QObject *parent = nullptr);
    static QVariantList tabs();

signals:
    void tabsChanged();
};
