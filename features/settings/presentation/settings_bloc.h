#pragma once

#include "core/bloc/bloc.h"
#include "features/settings/data/settings_repository.h"
#include "features/settings/presentation/settings_state.h"

#include <QColor>
#include <QString>

#include <memory>
#include <variant>

struct LoadSettings {};
struct ChangeTheme {
    QString theme;
};
struct ChangeAccentColor {
    QString name;
    QColor color;
};
struct ChangeAutoDelete {
    QString autoDelete;
};

using SettingsEvent = std::variant<LoadSettings, ChangeTheme, ChangeAccentColor, ChangeAutoDelete>;

// The user's preferences in memory. Each change is stored before it is emitted; a failed write emits nothing
// and goes to the error hook.
class SettingsBloc : public Bloc<SettingsEvent, SettingsState> {
public:
    explicit SettingsBloc(std::shared_ptr<SettingsRepository> repository, QObject *parent = nullptr);

private:
    void _onLoadSettings(const LoadSettings &event);
    Handler _onChangeTheme(ChangeTheme event);
    Handler _onChangeAccentColor(ChangeAccentColor event);
    Handler _onChangeAutoDelete(ChangeAutoDelete event);

    std::shared_ptr<SettingsRepository> m_repository;
};
