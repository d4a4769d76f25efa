#pragma once

#include "core/bloc/holder_face.h"
#include "features/settings/presentation/settings_bloc.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqml.h>

#include <memory>

// How QML sees the application-wide SettingsBloc: its state, the accent table and the change events.
class SettingsFace : public StateFace {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the root view")
    Q_PROPERTY(QString theme READ theme NOTIFY stateChanged)
    Q_PROPERTY(QString accentColorName READ accentColorName NOTIFY stateChanged)
    Q_PROPERTY(QColor accentColorValue READ accentColorValue NOTIFY stateChanged)
    Q_PROPERTY(QString autoDelete READ autoDelete NOTIFY stateChanged)
    // Rows of {name, color}, in table order.
    Q_PROPERTY(QVariantList accentColors READ accentColorRows CONSTANT)

public:
    // closesBloc: whether the face owns the holder and closes it when destroyed.
    explicit SettingsFace(std::shared_ptr<SettingsBloc> bloc, bool closesBloc = true, QObject *parent = nullptr);

    QString theme() const { return m_bloc.state().theme; }
    QString accentColorName() const { return m_bloc.state().accentColorName; }
    QColor accentColorValue() const { return m_bloc.state().accentColorValue; }
    QString autoDelete() const { return m_bloc.state().autoDelete; }
    static QVariantList accentColorRows();

    Q_INVOKABLE void loadSettings();
    Q_INVOKABLE void changeTheme(const QString &theme);
    Q_INVOKABLE void changeAccentColor(const QString &name, const QColor &color);
    Q_INVOKABLE void changeAutoDelete(const QString &choice);

    SettingsBloc &bloc() const { return m_bloc.holder(); }

private:
    HolderBinding<SettingsBloc> m_bloc;
};
