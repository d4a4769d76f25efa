#include "features/settings/presentation/settings_face.h"

#include <QVariantMap>

SettingsFace::SettingsFace(std::shared_ptr<SettingsBloc> bloc, bool closesBloc, QObject *parent)
    : StateFace(parent), bloc_(this, std::move(bloc), {}, closesBloc) {}

QVariantList SettingsFace::accentColorRows() {
    QVariantList rows;
    for (const AccentColor &accent : accentColors())
        rows.append(QVariantMap{{QStringLiteral("name"), accent.name}, {QStringLiteral("color"), accent.color}});
    return rows;
}

void SettingsFace::loadSettings() { bloc_.holder().add(LoadSettings{}); }

void SettingsFace::changeTheme(const QString &theme) { bloc_.holder().add(ChangeTheme{theme}); }

void SettingsFace::changeAccentColor(const QString &name, const QColor &color) {
    bloc_.holder().add(ChangeAccentColor{name, color});
}

void SettingsFace::changeAutoDelete(const QString &choice) { bloc_.holder().add(ChangeAutoDelete{choice}); }
