/*
 * Keeps the settings state in step with the repository: each event type is routed to one handler,
 * a load reads every stored value at once, and a change is saved before its new state is emitted.
 */
#include "features/settings/presentation/settings_bloc.h"

SettingsBloc::SettingsBloc(std::shared_ptr<SettingsRepository> repository, QObject *parent)
    : Bloc(SettingsState::initial(), parent), m_repository(std::move(repository)) {
    on<LoadSettings>(&SettingsBloc::_onLoadSettings);
    on<ChangeTheme>(&SettingsBloc::_onChangeTheme);
    on<ChangeAccentColor>(&SettingsBloc::_onChangeAccentColor);
    on<ChangeAutoDelete>(&SettingsBloc::_onChangeAutoDelete);
}

void SettingsBloc::_onLoadSettings(const LoadSettings &) {
    const QString accentName = m_repository->getAccentColorName();
    // The accent colour is derived from the stored name, not stored itself.
    emit(state().copyWith(m_repository->getTheme(), accentName, accentColorFor(accentName),
                          m_repository->getAutoDelete()));
}

Handler SettingsBloc::_onChangeTheme(ChangeTheme event) {
    co_await m_repository->saveTheme(event.theme);
    // Reached only after the save finished; copyWith leaves every field passed as nullopt or
    // omitted unchanged.
    emit(state().copyWith(event.theme));
}

Handler SettingsBloc::_onChangeAccentColor(ChangeAccentColor event) {
    co_await m_repository->saveAccentColorName(event.name);
    emit(state().copyWith(std::nullopt, event.name, event.color));
}

Handler SettingsBloc::_onChangeAutoDelete(ChangeAutoDelete event) {
    co_await m_repository->saveAutoDelete(event.autoDelete);
    emit(state().copyWith(std::nullopt, std::nullopt, std::nullopt, event.autoDelete));
}
