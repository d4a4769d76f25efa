#include "features/settings/presentation/settings_bloc.h"

SettingsBloc::SettingsBloc(std::shared_ptr<SettingsRepository> repository, QObject *parent)
    : Bloc(SettingsState::initial(), parent), _repository(std::move(repository)) {
    on<LoadSettings>(&SettingsBloc::_onLoadSettings);
    on<ChangeTheme>(&SettingsBloc::_onChangeTheme);
    on<ChangeAccentColor>(&SettingsBloc::_onChangeAccentColor);
    on<ChangeAutoDelete>(&SettingsBloc::_onChangeAutoDelete);
}

void SettingsBloc::_onLoadSettings(const LoadSettings &) {
    const QString accentName = _repository->getAccentColorName();
    emit(state().copyWith(_repository->getTheme(), accentName, accentColorFor(accentName),
                          _repository->getAutoDelete()));
}

Handler SettingsBloc::_onChangeTheme(ChangeTheme event) {
    co_await _repository->saveTheme(event.theme);
    emit(state().copyWith(event.theme));
}

Handler SettingsBloc::_onChangeAccentColor(ChangeAccentColor event) {
    co_await _repository->saveAccentColorName(event.name);
    emit(state().copyWith(std::nullopt, event.name, event.color));
}

Handler SettingsBloc::_onChangeAutoDelete(ChangeAutoDelete event) {
    co_await _repository->saveAutoDelete(event.autoDelete);
    emit(state().copyWith(std::nullopt, std::nullopt, std::nullopt, event.autoDelete));
}
