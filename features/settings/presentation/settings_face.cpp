/*
 * Turns QML calls into events on the settings bloc and reads its state back for the properties.
 */
#include "features/settings/presentation/settings_face.h"

#include <QVariantMap>

SettingsFace::SettingsFace(std::shared_ptr<SettingsBloc> bloc, bool closesBloc, QObject *parent)
    : StateFace(parent), m_bloc(this, std::move(bloc), {}, closesBloc) {}

QVariantList SettingsFace::accentColorRows() {
    QVariantList rows;
    for (const AccentColor &accent : accentColors())
        rows.append(QVariantMap{{QStringLiteral("name"), accent.name}, {QStringLiteral("color"), accent.color}});
    return rows;
}

// Each call only queues an event; the properties change when the bloc emits.
void SettingsFace::loadSettings() { m_bloc.holder().add(LoadSettings{}); }

void SettingsFace::changeTheme(const QString &theme) { m_bloc.holder().add(ChangeTheme{theme}); }

void SettingsFace::changeAccentColor(const QString &name, const QColor &color) {
    m_bloc.holder().add(ChangeAccentColor{name, color});
}

void SettingsFace::changeAutoDelete(const QString &choice) { m_bloc.holder().add(ChangeAutoDelete{choice}); }
